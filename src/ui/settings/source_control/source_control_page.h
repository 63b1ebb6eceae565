#pragma once
// The Source Control page: the tool check's two rows (git, the GitHub CLI), and the scoped
// settings of the text the agents write around source control. The check runs once for the
// program (the page is the window's for its whole life) unless the user rescans; a render while
// it runs starts no other.
#include <functional>
#include <optional>
#include <utility>

#include "git/source_control_checks.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::ui {

// The page as the settings module registers it: its check is `SourceControlServices` from the
// pool when there is one.
SettingsPageEntry source_control_page_entry();

struct SourceControlServices {
  // The blocking check, run on a long job; none: git's own.
  std::function<std::pair<git::ToolCheck, git::ToolCheck>()> run_checks;
};

// Whether a render starts the check: only a git result (or a check already running) keeps it
// from starting; a GitHub CLI result alone does not.
bool source_control_check_due(bool has_git_result, bool checking);

// The row of one tool: "Looking for {name}…" before a result, then its status, version and light.
SettingRowData git_install_row(const QString& name, const QString& icon, const std::optional<git::ToolCheck>& check);

class SourceControlPage : public SettingsPage {
 public:
  explicit SourceControlPage(SourceControlServices services = {});
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  bool handle(const PageEvent& event, PageHost& host) override;

  // Starts the check unless one runs.
  void start_check(PageHost& host);
  bool checking() const { return checking_; }
  const std::optional<git::ToolCheck>& git_check() const { return git_; }
  const std::optional<git::ToolCheck>& gh_check() const { return gh_; }
  // Takes the results of a check (both at once).
  void apply_checks(std::pair<git::ToolCheck, git::ToolCheck> checks);

 private:
  SourceControlServices services_;
  std::optional<git::ToolCheck> git_;
  std::optional<git::ToolCheck> gh_;
  bool checking_ = false;
};

}  // namespace qc::ui
