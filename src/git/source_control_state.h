#pragma once
// The settings window's source-control results: none until the first check ends, one check at a
// time, kept for the program's life (reopening the window shows them without a new check).

#include <QObject>

#include <optional>
#include <string>
#include <utility>

#include "git/source_control_checks.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::git {

// One row of the Source Control page: before a result the placeholder "Looking for {}…", after
// it the label, the status as description, the version and a light ("tool-{label}").
struct ToolRow {
  bool placeholder = true;
  std::string text;  // the placeholder line, else the description
  std::string label, icon, led_id;
  std::optional<std::string> version;
  bool ok = false;
  bool operator==(const ToolRow&) const = default;
};
ToolRow git_install_row(const std::string& label, const std::string& icon, const std::optional<ToolCheck>& check);

class SourceControlState : public QObject {
  Q_OBJECT
 public:
  explicit SourceControlState(jobs::Jobs& jobs, QObject* parent = nullptr);

  const std::optional<std::pair<ToolCheck, ToolCheck>>& checks() const { return checks_; }
  bool checking() const { return checking_; }
  // Starts a check unless one runs; the earlier results stay until the new pair replaces both.
  void start_git_version_check();
  // What the page calls as it renders: a first check when there is no result yet.
  void ensure_checked();
  void apply_source_control_checks(std::pair<ToolCheck, ToolCheck> checks);

  ToolRow git_row() const;
  ToolRow gh_row() const;

  std::chrono::milliseconds limit = kCheckLimit;

 signals:
  void changed();

 private:
  jobs::Jobs& jobs_;
  std::optional<std::pair<ToolCheck, ToolCheck>> checks_;
  bool checking_ = false;
};

}  // namespace qc::git
