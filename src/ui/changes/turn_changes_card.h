#pragma once
// The card under a turn that changed files: its title and totals, the files as a folding tree
// (the session keeps which folders are open per turn), "Expand all folders" / "Collapse all
// folders" and "Open diff". A file row opens the diff on that file.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqml.h>

#include <set>

#include "ui/changes/change_tree.h"
#include "ui/changes/row_list_model.h"
#include "ui/metal/palette_link.h"

namespace qc {
class Session;
}

namespace qc::transcript {

struct ChangeRowView {
  Q_GADGET
  QML_VALUE_TYPE(changeRowView)
  Q_PROPERTY(bool folder MEMBER folder)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(int indent MEMBER indent)
  Q_PROPERTY(QString chevron MEMBER chevron)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool showCounts MEMBER show_counts)
  Q_PROPERTY(bool binary MEMBER binary)
  Q_PROPERTY(QString added MEMBER added)
  Q_PROPERTY(QString removed MEMBER removed)
  Q_PROPERTY(QColor nameColor MEMBER name_color)
  Q_PROPERTY(QColor addedColor MEMBER added_color)
  Q_PROPERTY(QColor removedColor MEMBER removed_color)

 public:
  bool folder = false;
  QString name, key;
  int indent = 8;  // 8 + 14 per level
  QString chevron, icon;
  bool show_counts = true;  // an unfolded folder leaves its counts to its rows
  bool binary = false;
  QString added, removed;
  QColor name_color, added_color, removed_color;
  bool operator==(const ChangeRowView&) const = default;
};

class TurnChangesCard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the transcript for a turn that changed files")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY changed)
  Q_PROPERTY(int turn READ turn WRITE set_turn NOTIFY changed)
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString added READ added NOTIFY changed)
  Q_PROPERTY(QString removed READ removed NOTIFY changed)
  Q_PROPERTY(QColor addedColor READ added_color NOTIFY changed)
  Q_PROPERTY(QColor removedColor READ removed_color NOTIFY changed)
  Q_PROPERTY(bool hasFolders READ has_folders NOTIFY changed)
  Q_PROPERTY(QString toggleAllTooltip READ toggle_all_tooltip NOTIFY changed)
  Q_PROPERTY(QObject* rows READ rows_object CONSTANT)

 public:
  explicit TurnChangesCard(QObject* parent = nullptr);

  void set_session(Session* session);
  void set_turn(int turn);
  // Reads the turn's changes again (the session replaced them).
  void reload();
  int turn() const { return static_cast<int>(turn_); }
  void set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }
  // Follows a PaletteObject (its owner's, the window's ActivePalette).
  void set_palette_object(QObject* o) { palette_.set_object(o); }

  QString title() const;
  QString added() const;
  QString removed() const;
  QColor added_color() const;
  QColor removed_color() const;
  bool has_folders() const;
  bool some_folder_open() const;
  QString toggle_all_tooltip() const;
  RowListModel& rows() { return rows_; }
  const std::vector<ChangeRow>& shown_rows() const { return shown_; }

  // A row: a folder folds or unfolds; a file answers its path for the diff view (else empty).
  Q_INVOKABLE QString activate(int row);
  Q_INVOKABLE void toggleAllFolders();
  // "Open diff" (an empty path: the whole turn) or a file row's diff.
  Q_INVOKABLE void openDiff(const QString& path) { emit diffRequested(static_cast<int>(turn_), path); }

 signals:
  void changed();
  void diffRequested(int turn, const QString& path);

 private:
  QObject* session_object() const;
  void set_session_object(QObject* o);
  QObject* palette_object() const { return palette_.object(); }
  QObject* rows_object() { return &rows_; }
  const TurnChanges* changes() const;
  void rebuild();

  QPointer<Session> session_;
  std::uint64_t turn_ = 0;
  ChangeTree tree_;
  std::vector<ChangeRow> shown_;
  RowListModel rows_{this};
  QMetaObject::Connection folders_;
  metal::PaletteLink palette_{this, [this] { rebuild(); }};
};

}  // namespace qc::transcript
