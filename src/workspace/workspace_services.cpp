#include "workspace/workspace_services.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "git/add_project.h"
#include "git/worktrees.h"
#include "records/record_time.h"
#include "session/one_shot_prompt.h"

namespace qc {

namespace {

std::optional<std::string> read_platform_profile() {
  std::ifstream in("/sys/firmware/acpi/platform_profile");
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string s = text.str();
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return std::string();
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

ThreadSetup default_draft_setup(const std::string& project, const Session*) {
  ThreadSetup setup;
  setup.project = project;
  for (const auto& instance : settings_store::provider_instances()) {
    if (!instance.enabled) continue;
    setup.instance = instance.id;
    setup.provider = instance.kind;
    return setup;
  }
  setup.instance = "claude";
  setup.provider = Provider::Claude;
  return setup;
}

}  // namespace

WorkspaceServices WorkspaceServices::defaults(jobs::Jobs& jobs) {
  WorkspaceServices s;
  s.jobs = &jobs;
  s.session_services = [&jobs] {
    auto services = SessionServices::defaults();
    services.jobs = &jobs;
    return services;
  };
  s.draft_setup = default_draft_setup;
  // A commit message or pull-request text is not worth more than a few minutes of waiting.
  s.git_text_model = [](const std::string& project, const std::string& prompt) {
    return run_one_shot_prompt_within(project, prompt, std::chrono::minutes(3));
  };
  s.continue_after_restart = [] { return settings_store::continue_after_restart(); };
  s.confirm_settle = [] { return settings_store::confirm_settle(); };
  s.confirm_unpin = [] { return settings_store::confirm_unpin(); };
  s.editor_setting = [] { return settings_store::editor(); };
  s.project_order = [] { return settings_store::project_order(); };
  s.machine_name = [] {
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
  };
  s.confirm_archive = [] { return settings_store::confirm_archive(); };
  s.confirm_delete = [] { return settings_store::confirm_delete(); };
  s.text_model_missing = [](const std::string& p) { return settings_store::text_model_unset_for(p); };
  s.cleanup_deleted_worktrees = [] { return settings_store::cleanup_deleted_worktrees(); };
  s.background_activity = [] { return settings_store::background_activity(); };
  s.health_check_secs = [] { return settings_store::health_check_secs(); };
  s.auto_settle_inactive_for = [](const std::string& p) { return settings_store::auto_settle_inactive_for(p); };
  s.worktree_cleanup_for = [](const std::string& p) { return settings_store::worktree_cleanup_for(p); };
  s.worktrees_dir = [] { return git::worktrees_dir(); };
  s.platform_profile = read_platform_profile;
  s.add_project_parent = [] {
    const char* home = std::getenv("HOME");
    return git::add_project_parent(settings_store::add_project_dir(),
                                   home ? std::optional<std::string>(home) : std::nullopt);
  };
  s.home = [] {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/");
  };
  s.now = [] { return Clock::now(); };
  s.wall_ms = [] { return now_millis(); };
  s.window_active = [] { return false; };
  s.current_dir = [] {
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : dir;
  };
  return s;
}

}  // namespace qc
