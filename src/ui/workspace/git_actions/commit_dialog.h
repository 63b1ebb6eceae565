#pragma once
// The commit dialog: the branch the commit lands on, the changed files with their counts (each
// can be left out), the totals of what is included and an optional message. "Commit" and
// "Commit on new branch" hand exactly the reviewed, included paths to the workspace.

#include <QtGui/QColor>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "git/repo_status.h"
#include "ui/metal/palette_link.h"
#include "ui/workspace/frame_dialog.h"

namespace qc::ui {

struct CommitFileView {
  Q_GADGET
  QML_VALUE_TYPE(commitFileView)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(bool included MEMBER included)
  Q_PROPERTY(QString added MEMBER added)
  Q_PROPERTY(QString removed MEMBER removed)
  Q_PROPERTY(QColor pathColor MEMBER path_color)

 public:
  QString path;
  bool included = true;
  QString added, removed;  // "+3", "-1"; empty when excluded
  QColor path_color;
  bool operator==(const CommitFileView&) const = default;
};

// The included files in list order.
std::vector<FileChange> included_files(const std::vector<FileChange>& files, const std::vector<bool>& included);
// The added and removed totals of the included files (an unknown count adds 0).
std::pair<std::uint64_t, std::uint64_t> included_totals(const std::vector<FileChange>& files,
                                                        const std::vector<bool>& included);
// "({} of {})" when some file is left out, else empty.
std::string included_count_text(std::size_t included, std::size_t total);

// The base named in full: QML's type registrar finds a base class only by its qualified name.
class CommitDialog : public qc::ui::DialogContent {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the git quick actions")
  Q_PROPERTY(QString branchText READ branch_text CONSTANT)
  Q_PROPERTY(bool onDefaultBranch READ on_default_branch CONSTANT)
  Q_PROPERTY(QString countText READ count_text NOTIFY changed)
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(bool allIncluded READ all_included NOTIFY changed)
  Q_PROPERTY(QString editLabel READ edit_label NOTIFY changed)
  Q_PROPERTY(QString addedTotal READ added_total NOTIFY changed)
  Q_PROPERTY(QString removedTotal READ removed_total NOTIFY changed)
  Q_PROPERTY(QColor addedColor READ added_color NOTIFY changed)
  Q_PROPERTY(QColor removedColor READ removed_color NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::CommitFileView> files READ file_views NOTIFY changed)
  Q_PROPERTY(QString message READ message WRITE set_message NOTIFY messageChanged)
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)

 public:
  // `run` starts the commit: the reviewed included paths, the message as typed, the branch choice.
  using Run = std::function<void(std::vector<std::string> files, std::string message, bool create_branch)>;
  CommitDialog(const git::RepoStatus& status, DiffColors colors, Run run, QObject* parent = nullptr);

  QList<DialogButtonView> buttons() const override;

  Q_INVOKABLE void toggleEditing();
  Q_INVOKABLE void toggleAll();
  Q_INVOKABLE void toggleFile(int row);

  QString branch_text() const;
  bool on_default_branch() const;
  QString count_text() const;
  bool editing() const { return editing_; }
  bool all_included() const;
  QString edit_label() const { return editing_ ? QStringLiteral("Done") : QStringLiteral("Edit"); }
  QString added_total() const;
  QString removed_total() const;
  QColor added_color() const;
  QColor removed_color() const;
  QList<CommitFileView> file_views() const;
  QString message() const { return message_; }
  void set_message(const QString& m);
  std::size_t included_count() const;
  void set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }

 signals:
  void messageChanged();

 protected:
  void pressed(const QString& id) override;

 private:
  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* o) { palette_.set_object(o); }

  std::vector<FileChange> files_;
  std::optional<std::string> branch_, default_branch_;
  std::vector<bool> included_;
  bool editing_ = false;
  QString message_;
  DiffColors colors_;
  Run run_;
  metal::PaletteLink palette_{this, [this] { emit changed(); }};
};

}  // namespace qc::ui
