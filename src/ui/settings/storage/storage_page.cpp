#include "ui/settings/storage/storage_page.h"

#include <cstdlib>

#include "jobs/jobs.h"
#include "paths/home_paths.h"
#include "settings/settings_engine.h"
#include "settings/settings_scope.h"
#include "store/dirs.h"
#include "store/settings_store.h"
#include "ui/settings/storage/storage_folders.h"
#include "ui/settings/widgets/desktop_open.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::ui {

namespace {

std::optional<std::string_view> storage_home() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return std::string_view(home);
}

StorageFolders this_machines_folders() {
  return storage_folders(settings_store::snapshot().worktrees_dir, data_dir(), settings_path(), storage_home());
}

struct FolderRow {
  const char* label;
  const char* button;
  std::optional<std::filesystem::path> StorageFolders::*folder;
};
constexpr FolderRow kFolderRows[] = {
    {"Settings", "open-settings-dir", &StorageFolders::settings},
    {"Threads", "open-threads-dir", &StorageFolders::threads},
    {"Worktrees", "open-worktrees-dir", &StorageFolders::worktrees},
    {"Threads without a project", "open-scratch-dir", &StorageFolders::scratch},
};

// Each named path that exists and is a folder (links followed); run on the jobs.
std::map<std::string, bool> storage_folder_checks(const std::vector<std::filesystem::path>& folders) {
  std::map<std::string, bool> out;
  for (const auto& folder : folders) {
    std::error_code ec;
    out[folder.string()] = std::filesystem::is_directory(folder, ec);
  }
  return out;
}

}  // namespace

std::optional<bool> StoragePage::folder_found(const std::filesystem::path& folder) const {
  const auto it = found_.find(folder.string());
  if (it == found_.end()) return std::nullopt;
  return it->second;
}

void StoragePage::check_folders(PageHost& host, std::vector<std::filesystem::path> folders) {
  std::vector<std::filesystem::path> asked;
  for (auto& f : folders)
    if (checking_.insert(f.string()).second) asked.push_back(std::move(f));
  if (asked.empty()) return;
  auto apply = [this, &host, asked](const std::map<std::string, bool>& found) {
    for (const auto& f : asked) checking_.erase(f.string());
    for (const auto& [path, ok] : found) found_[path] = ok;
    host.render_page();
  };
  if (jobs::Jobs* jobs = host.jobs())
    jobs->run(host.context(), [asked] { return storage_folder_checks(asked); }, std::move(apply));
  else
    apply(storage_folder_checks(asked));
}

void StoragePage::shown(PageHost& host) {
  // A folder may have come or gone since the last look: ask again; the rows keep their state
  // until the answer.
  const StorageFolders folders = this_machines_folders();
  std::vector<std::filesystem::path> all;
  for (const FolderRow& r : kFolderRows)
    if (const auto& f = folders.*r.folder) all.push_back(*f);
  check_folders(host, std::move(all));
}

std::vector<SettingsSectionData> StoragePage::sections(PageHost& host) {
  const Settings& shown = host.shown_settings();
  const StorageFolders folders = this_machines_folders();

  SettingsSectionData worktrees;
  worktrees.id = QStringLiteral("storage-worktrees");
  worktrees.title = QStringLiteral("Worktrees");

  SettingRowData location = setting_row(
      "storage-worktrees-location", "Worktree location",
      "Folder where new worktrees are created, on any drive, such as ~/worktrees. Existing worktrees stay where they "
      "are. Leave empty to use the app's data folder.", &shown);
  // The shown scope's location: a linked environment's own, whatever this machine's folder is.
  if (const auto note = default_location_note(shown.worktrees_dir, folders.default_worktrees))
    location.note = QString::fromStdString(*note);
  location.parts.push_back(input_part(QStringLiteral("worktrees_dir"), QString::fromStdString(shown.worktrees_dir),
                                      QStringLiteral("Default"), 288));
  worktrees.rows.push_back(std::move(location));

  SettingRowData deleted = setting_row(
      "storage-worktrees-deleted", "Delete worktrees with deleted threads",
      "Remove unused worktrees when active or archived threads are deleted. Worktrees with local changes are kept.", &shown);
  deleted.parts.push_back(switch_part(QStringLiteral("cleanup-deleted"), shown.cleanup_deleted_worktrees));
  worktrees.rows.push_back(std::move(deleted));

  SettingRowData inactive = setting_row(
      "storage-worktrees-inactive", "Delete inactive worktrees",
      "Remove worktrees after their threads have been inactive for this many days. Branches and thread history are "
      "kept.", &shown);
  if (const auto days = shown.cleanup_inactive_worktrees)
    inactive.parts.push_back(stepper_part(QStringLiteral("cleanup-inactive"), *days, 1, 1, 3650, QStringLiteral("days")));
  else
    inactive.parts.push_back(text_part(QStringLiteral("Off")));
  inactive.parts.push_back(
      switch_part(QStringLiteral("cleanup-inactive-toggle"), shown.cleanup_inactive_worktrees.has_value()));
  worktrees.rows.push_back(std::move(inactive));

  SettingRowData merged = setting_row(
      "storage-worktrees-merged", "Delete merged worktrees",
      "Remove worktrees whose pull request is merged and whose commits are included in the default branch.", &shown);
  merged.parts.push_back(switch_part(QStringLiteral("cleanup-merged"), shown.cleanup_merged_worktrees));
  worktrees.rows.push_back(std::move(merged));

  SettingRowData unchanged = setting_row("storage-worktrees-unchanged", "Delete unchanged worktrees",
                                         "Remove worktrees with no commits beyond the default branch.", &shown);
  unchanged.parts.push_back(switch_part(QStringLiteral("cleanup-unchanged"), shown.cleanup_unchanged_worktrees));
  worktrees.rows.push_back(std::move(unchanged));

  SettingsSectionData files;
  files.id = QStringLiteral("storage-files");
  files.title = QStringLiteral("Files");
  buttons_.clear();
  std::vector<std::filesystem::path> unchecked;
  for (const FolderRow& r : kFolderRows) {
    SettingRowData row;
    row.label = QString::fromUtf8(r.label);
    const auto& folder = folders.*r.folder;
    row.description = folder ? QString::fromStdString(tilde_path(folder->string())) : QStringLiteral("Unavailable");
    const std::optional<bool> found = folder ? folder_found(*folder) : std::optional<bool>(false);
    if (folder && !found) unchecked.push_back(*folder);
    const QString button = QString::fromLatin1(r.button);
    row.parts.push_back(button_part(button, QStringLiteral("Open"), QStringLiteral("icons/folder-open.svg"),
                                    !found.value_or(false)));
    if (folder && found.value_or(false)) buttons_[button] = *folder;
    files.rows.push_back(std::move(row));
  }
  // A folder not checked yet (a new location): its button stays off until the answer.
  if (!unchecked.empty()) check_folders(host, std::move(unchecked));

  std::vector<SettingsSectionData> out;
  out.push_back(std::move(worktrees));
  out.push_back(std::move(files));
  return out;
}

bool StoragePage::handle(const PageEvent& event, PageHost& host) {
  settings::SettingsEngine* engine = host.engine();
  const Settings& shown = host.shown_settings();
  if (event.kind == PageEvent::Kind::Toggle) {
    struct Switch {
      const char* id;
      const char* key;
      bool Settings::*value;
    };
    static constexpr Switch kSwitches[] = {
        {"cleanup-deleted", "cleanup_deleted_worktrees", &Settings::cleanup_deleted_worktrees},
        {"cleanup-merged", "cleanup_merged_worktrees", &Settings::cleanup_merged_worktrees},
        {"cleanup-unchanged", "cleanup_unchanged_worktrees", &Settings::cleanup_unchanged_worktrees},
    };
    for (const Switch& s : kSwitches)
      if (event.part == QLatin1String(s.id)) {
        if (engine) engine->set_switch(s.key, !(shown.*s.value));
        return true;
      }
    if (event.part == QLatin1String("cleanup-inactive-toggle")) {
      if (engine) engine->set_cleanup_inactive_enabled(!shown.cleanup_inactive_worktrees.has_value());
      return true;
    }
    return false;
  }
  if (event.kind == PageEvent::Kind::Step && event.part == QLatin1String("cleanup-inactive")) {
    if (engine && event.value >= 1 && event.value <= 3650)
      engine->set_number("cleanup_inactive_worktrees", std::uint64_t(event.value));
    return true;
  }
  if (event.kind == PageEvent::Kind::Press) {
    const auto it = buttons_.find(event.part);
    if (it == buttons_.end()) return false;
    // Only an absolute folder that was found reaches the opener, as a file:// URL.
    if (const auto url = folder_url(it->second)) host.open_externally(*url);
    return true;
  }
  return false;
}

}  // namespace qc::ui
