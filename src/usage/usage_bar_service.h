#pragma once
// The chat's usage bar behind every window: the app-wide Codex reading (UsageBarState), kept
// fresh at most once every 180 s, and the probe of the Claude instance whose limits the bar
// shows. The workspace tick and the popover's source rows call refresh().

#include <QtCore/QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/plan_limits.h"
#include "core/result.h"
#include "core/settings_enums.h"
#include "usage/codex_limits.h"

namespace qc::catalog {
class Catalog;
struct CatalogEntry;
}
namespace qc::jobs {
class Jobs;
}

namespace qc::usage {

inline constexpr std::chrono::seconds kUsageBarRefresh{180};

// The Claude instance to probe for the bar: the first enabled Claude entry, unless its last probe
// is under 180 s old (a clock that went backwards counts as stale).
std::optional<std::string> claude_probe_due(std::span<const catalog::CatalogEntry> entries, std::int64_t now_ms);

struct UsageBarServices {
  jobs::Jobs* jobs = nullptr;
  catalog::Catalog* catalog = nullptr;  // none: no Claude probe, and no Pi folders but the default
  std::function<UsageBar()> usage_bar;  // the setting
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<std::int64_t()> wall_ms;  // ms since the epoch
  std::function<CodexLimitsRequest(std::vector<std::filesystem::path> pi_agent_dirs)> codex_request;
  std::function<Result<std::vector<catalog::PlanLimit>>(const CodexLimitsRequest&)> read_codex;

  // The settings store's setting, the system clocks and the real Codex reading.
  static UsageBarServices defaults(jobs::Jobs& jobs, catalog::Catalog* catalog);
};

class UsageBarService : public QObject {
  Q_OBJECT
 public:
  explicit UsageBarService(UsageBarServices services, QObject* parent = nullptr);

  // Absent until the first refresh for Codex.
  const std::optional<catalog::UsageBarState>& state() const { return state_; }

  // A new reading for the source the setting names, unless the last one is under 180 s old (or,
  // for Codex, one runs).
  void refresh();

 signals:
  // A Codex reading ended (successfully or not): every bar draws again.
  void changed();

 private:
  void refresh_claude();
  void refresh_codex();

  UsageBarServices services_;
  std::optional<catalog::UsageBarState> state_;
};

}  // namespace qc::usage
