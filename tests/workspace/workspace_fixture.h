#pragma once
// A workspace over fresh data and config folders, with a clock the test moves, agents that can
// never start, and the toasts it posts collected.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "jobs/jobs.h"
#include "records/saved_thread.h"
#include "store/app_state.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace qc::test {

inline SavedThread thread_record(std::string id, std::string project, std::size_t user_items = 1) {
  SavedThread t;
  t.id = std::move(id);
  t.instance = "claude";
  t.title = "Thread " + t.id;
  t.project = project;
  t.cwd = project;
  t.created = 1000;
  t.updated = 2000;
  for (std::size_t i = 0; i < user_items; ++i) {
    SavedItem item;
    item.kind = SavedItem::User{"message " + std::to_string(i), {}, 1500};
    t.items.push_back(std::move(item));
  }
  return t;
}

class WorkspaceFixture : public ::testing::Test {
 protected:
  TempDir root;
  std::filesystem::path data = root.path() / "data";
  std::filesystem::path app_dir = data / "quorline-code";
  std::filesystem::path threads_dir = app_dir / "threads";
  ScopedEnv xdg_config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  ScopedEnv xdg_data{"XDG_DATA_HOME", data.c_str()};
  jobs::Jobs jobs;

  using Clock = std::chrono::steady_clock;
  Clock::time_point clock = Clock::time_point() + std::chrono::hours(1000);
  std::uint64_t wall = 1'700'000'000'000ull;
  bool continue_after_restart = true;
  bool window_active = true;
  bool real_clock = false;  // the monotonic clock and the 2-second tick of the program, for benchmarks
  bool confirm_settle = false;
  BackgroundActivity activity = BackgroundActivity::Always;
  settings_store::AutoSettleInactive settle_rule{true, 1};
  settings_store::WorktreeCleanup cleanup_rule{std::nullopt, false, false};
  std::optional<std::filesystem::path> worktrees;
  std::vector<WorkspaceToast> toasts;
  int probes = 0;
  int usage_refreshes = 0;
  std::filesystem::path cwd = root.path() / "cwd";
  std::optional<std::filesystem::path> home_dir;  // the workspace's home folder, when set

  void advance(std::chrono::milliseconds by) {
    clock += by;
    wall += std::uint64_t(by.count());
  }

  SessionServices session_services() {
    SessionServices s;
    s.jobs = &jobs;
    s.streaming = [] { return Streaming::Tokens; };
    s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
    s.provider_instance = [](const std::string& id, Provider kind) {
      ProviderInstance p;
      p.id = id;
      p.kind = kind;
      return p;
    };
    s.text_model_is_empty = [](const std::string&) { return true; };
    // No agent program can be found: a start fails at once.
    s.launch.environment = process::Environment();
    s.launch.environment.set("PATH", "/nonexistent");
    s.launch.environment.set("HOME", "/nonexistent");
    return s;
  }

  WorkspaceServices services() {
    WorkspaceServices s;
    s.jobs = &jobs;
    s.session_services = [this] { return session_services(); };
    s.draft_setup = [](const std::string& project, const Session*) {
      ThreadSetup setup;
      setup.instance = "claude";
      setup.project = project;
      return setup;
    };
    s.continue_after_restart = [this] { return continue_after_restart; };
    s.confirm_settle = [this] { return confirm_settle; };
    s.background_activity = [this] { return activity; };
    s.health_check_secs = [] { return std::uint64_t(0); };
    s.auto_settle_inactive_for = [this](const std::string&) { return settle_rule; };
    s.worktree_cleanup_for = [this](const std::string&) { return cleanup_rule; };
    s.worktrees_dir = [this] { return worktrees; };
    s.platform_profile = [] { return std::optional<std::string>(); };
    s.probe_providers = [this] { ++probes; };
    s.refresh_usage = [this] { ++usage_refreshes; };
    s.now = [this] { return clock; };
    s.wall_ms = [this] { return wall; };
    s.window_active = [this] { return window_active; };
    s.current_dir = [this] { return cwd; };
    if (home_dir) s.home = [this] { return *home_dir; };
    s.toast = [this](WorkspaceToast t) { toasts.push_back(std::move(t)); };
    s.tick_interval_ms = 0;
    if (real_clock) {
      s.now = [] { return Clock::now(); };
      s.tick_interval_ms = 2000;
    }
    return s;
  }

  void write_thread(const SavedThread& t) {
    std::filesystem::create_directories(threads_dir);
    auto bytes = t.serialize();
    ASSERT_TRUE(bytes) << bytes.error;
    write_text(threads_dir / (t.id + ".json"), *bytes.bytes);
  }

  void write_state(const AppState& state) { save_app_state(state); }

  // Starts a workspace the way the program does and waits until it is ready.
  std::unique_ptr<Workspace> start(std::optional<std::string> project_path = std::nullopt) {
    auto w = std::make_unique<Workspace>(std::move(project_path), services());
    w->start();
    jobs.wait_idle();
    EXPECT_TRUE(w->is_ready());
    return w;
  }

  std::vector<std::string> thread_files() {
    std::vector<std::string> names;
    std::error_code error;
    for (auto& e : std::filesystem::directory_iterator(threads_dir, error)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace qc::test
