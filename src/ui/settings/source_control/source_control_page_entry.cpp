#include "modules/module_host.h"
#include "ui/settings/source_control/source_control_page.h"

namespace qc::ui {

SettingsPageEntry source_control_page_entry() {
  SettingsPageEntry page;
  page.id = "source-control";
  page.title = "Source Control";
  page.icon = "icons/git-branch.svg";
  page.place = 60;
  page.scoped = true;
  page.search = {
      {.id = "source-control", .title = "Source control", .keywords = "version control git github hosting integrations credentials gh", .order = 670},
      {.id = "worktree-branch-naming", .title = "Worktree branch naming", .keywords = "static semantic prefix custom prompt instructions feat fix refactor chore", .order = 680},
      {.id = "source-control-writing-style", .title = "Source control writing style", .keywords = "commit message pull request repository conventions conventional commits custom instructions", .order = 690},
      {.id = "follow-change-request-templates", .title = "Follow change request templates", .keywords = "pull request template description markdown", .order = 700},
      {.id = "branch-prefix", .title = "Branch prefix", .keywords = "worktree branch name prefix quorline", .order = 710, .parent = "worktree-branch-naming"},
      {.id = "branch-naming-instructions", .title = "Branch naming instructions", .keywords = "worktree branch custom prompt model", .order = 720, .parent = "worktree-branch-naming"},
  };
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<SettingsPage> {
    const auto* services = pool.find<SourceControlServices>();
    return std::make_unique<SourceControlPage>(services ? *services : SourceControlServices{});
  };
  return page;
}

}  // namespace qc::ui
