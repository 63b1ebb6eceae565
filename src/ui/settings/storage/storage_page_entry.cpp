#include "ui/settings/storage/storage_page.h"

namespace qc::ui {

SettingsPageEntry storage_page_entry() {
  SettingsPageEntry page;
  page.id = "storage";
  page.title = "Storage";
  page.icon = "icons/hard-drive.svg";
  page.place = 70;
  page.scoped = true;
  page.search = {
      {.id = "storage-worktrees-location", .title = "Worktree location", .keywords = "worktree location folder directory path drive external disk", .order = 10},
      {.id = "storage-worktrees-deleted", .title = "Delete worktrees with deleted threads", .keywords = "worktree cleanup remove delete thread automatic", .order = 20},
      {.id = "storage-worktrees-inactive", .title = "Delete inactive worktrees", .keywords = "worktree cleanup remove inactive days retention automatic", .order = 30},
      {.id = "storage-worktrees-merged", .title = "Delete merged worktrees", .keywords = "worktree cleanup remove merged pull request automatic", .order = 40},
      {.id = "storage-worktrees-unchanged", .title = "Delete unchanged worktrees", .keywords = "worktree cleanup remove unchanged commits default branch automatic", .order = 50},
      {.id = "storage-files", .title = "Files", .keywords = "settings threads scratch data folder open", .order = 60},
  };
  page.make = [](const modules::ModuleHost&) -> std::unique_ptr<SettingsPage> { return std::make_unique<StoragePage>(); };
  return page;
}

}  // namespace qc::ui
