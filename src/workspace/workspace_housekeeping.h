#pragma once
// The workspace's housekeeping: the 2-second tick and its clocks. Each tick saves what changed,
// refreshes the branch status, and at full activity (the window in use, or the setting says
// always) runs the thread upkeep, the slow pull-request and worktree passes, the provider probes
// and the usage bar; it lets old confirmations go and redraws while turns run and every minute.

#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <optional>

#include "workspace/workspace_services.h"

namespace qc {

class Workspace;

enum class ActivityLevel : std::uint8_t { Full, Reduced };

class WorkspaceHousekeeping {
 public:
  using Clock = WorkspaceServices::Clock;

  explicit WorkspaceHousekeeping(Workspace& workspace);
  WorkspaceHousekeeping(const WorkspaceHousekeeping&) = delete;
  WorkspaceHousekeeping& operator=(const WorkspaceHousekeeping&) = delete;

  // The window became active: the user is back, and branch status is refreshed at the next tick.
  void window_activated();
  // One tick; the timer calls it every `tick_interval_ms` once the workspace is restored.
  void tick();
  // Whether a view that shows running turns' times is in sight (the window installs it): the tick
  // redraws for it while a turn runs. Without it the tick always does.
  void set_running_times_shown(std::function<bool()> shown) { running_times_shown_ = std::move(shown); }

 private:
  friend class Workspace;  // it starts the timer after the restore and stops it at the quit

  void start();
  void stop() { timer_.stop(); }
  ActivityLevel activity_level() const;
  void run_upkeep();
  void refresh_pull_requests();
  void clean_worktrees();

  Workspace& workspace_;
  std::function<bool()> running_times_shown_;
  // The tick's clocks (monotonic).
  Clock::time_point last_active_at_;
  Clock::time_point upkeep_at_;
  Clock::time_point health_check_at_;
  Clock::time_point minute_redraw_at_;
  std::optional<Clock::time_point> pr_refresh_at_;
  std::optional<Clock::time_point> worktree_cleanup_at_;
  QTimer timer_;
};

}  // namespace qc
