#pragma once
// The Storage page: the worktree rows of the scope, and the program's folders. Whether a folder
// exists is checked on the jobs when the page shows (and for a folder it has not checked yet);
// until the answer comes a folder's "Open" keeps what it showed.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::ui {

// The page as the settings module registers it.
SettingsPageEntry storage_page_entry();

class StoragePage : public SettingsPage {
 public:
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  void shown(PageHost& host) override;
  bool handle(const PageEvent& event, PageHost& host) override;

  // A folder the last check found to be a folder; none while unchecked.
  std::optional<bool> folder_found(const std::filesystem::path& folder) const;

 private:
  void check_folders(PageHost& host, std::vector<std::filesystem::path> folders);
  std::map<std::string, bool> found_;  // by path: a folder that exists
  std::set<std::string> checking_;
  std::map<QString, std::filesystem::path> buttons_;  // the last render's "Open" targets, by button id
};

}  // namespace qc::ui
