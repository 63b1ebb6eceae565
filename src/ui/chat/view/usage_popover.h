#pragma once
// What the usage popover and the context meter's card show, as plain values: the plan limits
// of the usage bar's source, the context figures and the cost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plan_limits.h"
#include "core/settings_enums.h"
#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

// "Reset", "Resets in 2d 3h", "Resets in 4h 5m", "Resets in 7m" (at least 1 minute).
std::string limit_reset_text(clock::UtcTime resets_at, clock::UtcTime now);

struct UsageWindowRow {
  std::string label;
  std::string used;     // "42% used"
  double fraction = 0;  // of the bar, 0 to 1
  std::string severity;
  std::optional<std::string> reset;
};

struct UsagePopover {
  std::string title;                    // "Claude plan limits"
  std::optional<std::string> message;   // in place of rows
  std::vector<UsageWindowRow> rows;
  UsageBar selected = UsageBar::Claude;  // the "Show limits from" row shown selected
};

UsagePopover usage_popover(UsageBar source, const catalog::PlanLimitRows& limits, clock::UtcTime now);

// A limit window's bar in the usage bar and its popover: red when critical, amber when warning,
// else the muted text colour.
metal::Hsla usage_severity_color(const metal::Palette& palette, std::string_view severity);

// One chip of the usage bar: a window with a short label.
struct LimitChip {
  std::string label;    // "5h"
  double fraction = 0;  // of the gauge, 0 to 1
  std::string percent;  // "42%" (halves to the even neighbour)
  std::string severity;
};
// What the bar shows for the plan-limit rows: the chips of the windows with a short label, or,
// without any, "{source} limits…" while checking and "{source} limits unavailable" otherwise.
struct UsageBarView {
  std::vector<LimitChip> chips;
  std::string text;
};
UsageBarView usage_bar_view(UsageBar source, const catalog::PlanLimitRows& limits);

// The context meter's hover card.
struct ContextCard {
  std::string usage;     // "45% · 90.1k/200k", "1.2k", "No usage yet"
  double fraction = 0;   // of the bar, 0 to 1
  bool danger = false;   // above 90 %
  std::string cost;      // "USD 0.12", "USD 0.0040"
};

// A window of 0 is unknown, like a missing one.
ContextCard context_card(std::optional<std::uint64_t> tokens, std::optional<std::uint64_t> window, double cost);

// "4.5%", "4%", "45%", "112%".
std::string format_share(double percent);
std::string format_cost(double usd);

}  // namespace qc::chat
