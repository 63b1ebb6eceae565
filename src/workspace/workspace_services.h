#pragma once
// What the workspace uses of its surroundings: the jobs, the sessions' services, the settings it
// reads, the clocks, the window's state and where its notices go. defaults() reads the settings
// store and the real clocks; tests give their own.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "git/action_steps.h"
#include "git/quick_actions.h"
#include "session/session_types.h"
#include "store/settings_store.h"
#include "workspace/turn_notices.h"

namespace qc::jobs {
class Jobs;
}
namespace qc::modules {
class ModuleHost;
}

namespace qc {

class Session;
struct SessionServices;  // session/session.h

// A toast's button that opens an address ("View PR" with the id "view-pr").
struct ToastLink {
  std::string id;
  std::string label;
  std::string url;  // from outside: the window opens only a web address
};

// A toast's button that runs something of the program's ("Delete anyway" with the id
// "delete-anyway"), in the danger style when what it starts destroys.
struct ToastButton {
  std::string id;
  std::string label;
  std::function<void()> run;
  bool danger = false;
};

// A notice for the window's toasts; the window decides how it looks.
struct WorkspaceToast {
  WorkspaceToast(std::string kind = "info", std::string title = {}, std::string message = {},
                 std::optional<ToastLink> link = std::nullopt)
      : kind(std::move(kind)), title(std::move(title)), message(std::move(message)), link(std::move(link)) {}
  std::string kind;  // "info", "success", "warning" or "error"
  std::string title;
  std::string message;
  std::optional<ToastLink> link;
  std::optional<ToastButton> button;  // beside a link, the link's wins
};

// The git quick actions' dialogs, opened by the window's views; they later call
// `WorkspaceGitActions::run_git_action` themselves.
struct GitDialogs {
  std::function<void(const std::string& folder, const git::RepoStatus& status)> commit;
  std::function<void(const git::DefaultRefPrompt& prompt)> default_ref;
};

// The dialog's two buttons: their element ids and the confirming one's label.
struct ConfirmButtons {
  std::string cancel_id = "confirm-dialog-cancel";
  std::string confirm_id = "confirm-dialog-confirm";
  std::string confirm_label = "Confirm";
};
// Deleting threads is asked with buttons of its own ids.
inline ConfirmButtons delete_buttons(std::string confirm_label = "Confirm") {
  return {"delete-cancel", "delete-confirm", std::move(confirm_label)};
}

// A question for the user. `destructive` draws "Confirm" in the danger style; `declined` (when
// given) runs on every other answer.
struct ConfirmRequest {
  std::string text{};
  bool destructive = false;
  std::function<void()> confirmed{};
  std::function<void()> declined{};
  ConfirmButtons buttons{};
};

struct WorkspaceServices {
  using Clock = std::chrono::steady_clock;

  jobs::Jobs* jobs = nullptr;
  // The program's modules: their wiring of these services, their thread and quit hooks and
  // their launch contributions (workspace/module_hooks.h); none without them.
  const modules::ModuleHost* modules = nullptr;
  std::function<SessionServices()> session_services;
  // The agent, model and mode of a new thread in a project, given the active thread (none
  // without one): the catalog's choice with the project's defaults.
  std::function<ThreadSetup(const std::string& project, const Session* active)> draft_setup;

  std::function<bool()> continue_after_restart;
  std::function<bool()> confirm_settle;
  std::function<bool()> confirm_unpin;
  std::function<bool()> confirm_archive;
  std::function<bool()> confirm_delete;
  // Whether the project has no text generation model for titles.
  std::function<bool(const std::string& project)> text_model_missing;
  // Puts text on the clipboard and shows `notice` with it.
  std::function<void(const std::string& text, const std::string& notice)> copy_text;
  std::function<bool()> cleanup_deleted_worktrees;
  std::function<BackgroundActivity()> background_activity;
  std::function<std::uint64_t()> health_check_secs;
  std::function<settings_store::AutoSettleInactive(const std::string& project)> auto_settle_inactive_for;
  // Whether a merged pull request settles the project's threads; none: it never does.
  std::function<bool(const std::string& project)> auto_settle_merged_for;
  std::function<settings_store::WorktreeCleanup(const std::string& project)> worktree_cleanup_for;
  std::function<std::optional<std::filesystem::path>()> worktrees_dir;
  // Where new repositories and clones go, and what typed folders are relative to.
  std::function<std::filesystem::path()> add_project_parent;
  std::function<std::filesystem::path()> home;
  // The trimmed text of the ACPI platform profile; none when it cannot be read.
  std::function<std::optional<std::string>()> platform_profile;

  // The catalog's refresh of the provider instances; nothing when absent.
  std::function<void()> probe_providers;
  // The usage bar's plan limits, refreshed by every tick of full activity (they keep their own
  // pace); nothing when absent.
  std::function<void()> refresh_usage;

  std::function<Clock::time_point()> now;
  std::function<std::uint64_t()> wall_ms;  // milliseconds since the Unix epoch
  std::function<bool()> window_active;
  std::function<std::filesystem::path()> current_dir;

  std::function<void(WorkspaceToast)> toast;
  // The git quick actions: their dialogs (none: Commit and the default-branch question do
  // nothing), the text model that writes their texts (the launcher's, bounded, by default) and
  // the time limits of their outside calls.
  GitDialogs git_dialogs;
  git::TextModelPrompt git_text_model;
  git::GitActionLimits git_limits;
  // Asks the user in the window (the frame's confirmation dialog, `Workspace::set_confirm`).
  // Without one the question counts as answered no.
  std::function<void(ConfirmRequest)> confirm;
  // The housekeeping tick's period; 0 leaves the timer off (tests call tick() themselves).
  int tick_interval_ms = 2000;

  // Whether a draft's composer is empty (no text, no attachments), as the chat views know it.
  // Without it no draft is taken away when it loses the focus.
  std::function<bool(const Session&)> draft_untouched;

  // Rules kept elsewhere, used when given: the thread status code (0 and 1 running, 2 completed,
  // 3 failed, 4 and 5 stopped) and the scratch folder, whose project is never saved.
  std::function<int(const Session&)> status_code;
  std::function<std::optional<std::filesystem::path>()> scratch_dir;
  // Seen after each branch-status refresh result is applied (views, tests).
  std::function<void()> redraw;

  // Turn notices: the settings (the store's when absent), whether the settings view is open,
  // and the desktop's programs (the system's when absent).
  std::function<settings_store::NotificationSettings()> notification_settings;
  std::function<bool()> settings_open;
  std::function<NoticeTools()> notice_tools;
  // Where the editors' programs are looked up (PATH by default), the `editor` setting and its writer.
  std::function<std::optional<std::filesystem::path>(const std::vector<std::string>&)> find_program;
  std::function<std::optional<std::string>()> editor_setting;
  std::function<ProjectOrder()> project_order;
  std::function<std::string()> machine_name;
  std::function<void(const std::string& label)> remember_editor;
  // Changes the settings through the settings service, which announces and saves the change.
  // The app fills it and `remember_editor`; without them nothing is written.
  std::function<void(const std::function<void(Settings&)>&)> change_settings;

  // Reads the settings store, the real clocks and the process's folder; no window (inactive),
  // no toasts until the window gives its own and no settings writer.
  static WorkspaceServices defaults(jobs::Jobs& jobs);
};

// Milliseconds since the Unix epoch by the services' wall clock; 0 without one.
inline std::uint64_t wall_now(const WorkspaceServices& services) { return services.wall_ms ? services.wall_ms() : 0; }

}  // namespace qc
