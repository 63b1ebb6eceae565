#pragma once
// The branch popover's model: the refs of the thread's folder read from git on a job, filtered
// by the search text, with a row to create a branch. It changes nothing itself; its signals
// tell the chat view what was chosen.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qc::jobs {
class Jobs;
}

namespace qc::chat {

struct BranchRef {
  std::string name;  // "main", "origin/dev", "upstream/x"
  std::optional<std::string> worktree;
  bool is_remote = false;
  bool is_current = false;
  bool is_default = false;
  bool operator==(const BranchRef&) const = default;
};

// The refs of the folder's repository in display order. Blocking: run it on a job.
std::vector<BranchRef> list_refs(const std::string& folder);

// The one word a ref's row shows: "current", "worktree", "remote", "default" or none.
const char* ref_marker(const BranchRef& ref);

inline constexpr std::size_t kMaxShownRefs = 100;

// A ref's row in the popover.
struct BranchRow {
  Q_GADGET
  QML_VALUE_TYPE(branchRow)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString marker MEMBER marker)
  Q_PROPERTY(bool highlighted MEMBER highlighted)

 public:
  QString name;
  QString marker;  // ref_marker's word, or empty
  bool highlighted = false;
  bool operator==(const BranchRow&) const = default;
};

class BranchPicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(QString searchText READ search_text WRITE set_search_text NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::BranchRow> rows READ rows NOTIFY changed)
  Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
  Q_PROPERTY(QString createLabel READ create_label NOTIFY changed)
  // The create row comes after the refs and is highlighted like them.
  Q_PROPERTY(bool createHighlighted READ create_highlighted NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QString emptyText READ empty_text NOTIFY changed)
  Q_PROPERTY(bool showOrigin READ show_origin NOTIFY changed)
  Q_PROPERTY(bool fromOrigin READ from_origin NOTIFY changed)

 public:
  explicit BranchPicker(QObject* parent = nullptr) : QObject(parent) {}
  void set_jobs(jobs::Jobs* jobs) { jobs_ = jobs; }

  // Each opening lists the folder again; the previous refs stay until the new ones arrive.
  void open(const std::string& folder, bool show_origin, bool from_origin, bool remote);
  void set_refs(std::vector<BranchRef> refs);  // a finished load

  QString search_text() const { return QString::fromStdString(search_); }
  void set_search_text(const QString& text);
  std::vector<BranchRef> visible_refs() const;
  std::optional<std::string> create_candidate() const;
  const std::vector<BranchRef>& refs() const { return refs_; }
  bool loading() const { return loading_; }

  QList<BranchRow> rows() const;
  int highlighted() const;
  QString create_label() const;
  bool create_highlighted() const;
  QString footer() const;
  QString empty_text() const;
  bool show_origin() const { return show_origin_; }
  bool from_origin() const { return from_origin_; }

  // Up, Down and Enter of the popover (Escape is the chat view's, through the key map); true when taken.
  Q_INVOKABLE bool keyPress(int key);
  Q_INVOKABLE void pickRow(int index);
  Q_INVOKABLE void pickCreate();
  Q_INVOKABLE void setFromOrigin(bool on);

 signals:
  void changed();
  void picked(const qc::chat::BranchRef& ref);
  void createRequested(const QString& name);
  void fromOriginChanged(bool on);

 private:
  std::size_t row_count() const;
  jobs::Jobs* jobs_ = nullptr;
  std::vector<BranchRef> refs_;
  std::string search_;
  std::size_t selected_ = 0;
  bool loading_ = false;
  bool show_origin_ = false, from_origin_ = false, remote_ = false;
  std::uint64_t load_generation_ = 0;
};

}  // namespace qc::chat
