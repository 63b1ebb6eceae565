#pragma once
// The usage page's blocks, built from a summary for a tab and a range: plain rules that the view
// model hands to QML and that tests call without a window.
#include <QtCore/QList>
#include <QtGui/QColor>

#include <optional>
#include <string>
#include <vector>

#include "catalog/plan_limits.h"
#include "ui/usage/usage_formats.h"
#include "ui/usage/usage_page_rows.h"
#include "usage/summary.h"

namespace qc::metal {
struct Palette;
}

namespace qc::ui::usage {

using ::qc::usage::UsageRange;
using ::qc::usage::UsageSummary;

// The fixed orange of Claude, the chart and the output tokens: #d97757.
QColor claude_orange();

double total_cost(const UsageSummary& s);
std::uint64_t total_tokens(const UsageSummary& s);
double metric_total(const UsageSummary& s, UsageTab tab);

// The dot of the i-th source row: Claude's orange for a label of at least six bytes that starts
// with "Claude", else the palette's series colour (i + 2) mod 6.
QColor source_color(std::size_t index, const std::string& label, const metal::Palette& palette);

struct SummaryCard {
  QString caption;   // "Total cost", "Processed tokens"
  QString value;     // the headline
  QString subtitle;  // "12 sessions · 30 days · 1.20M tokens without a price"
  QList<UsageSourceRow> sources;
};
SummaryCard summary_card(const UsageSummary& s, UsageTab tab, UsageRange range, const metal::Palette& palette);

QList<UsageTile> totals_tiles(const UsageSummary& s, UsageTab tab);

struct Composition {
  QString title;  // "Cost by type", "Tokens by type"
  QList<UsageTypeShare> segments;
  QList<UsageTypeShare> legend;
};
Composition composition(const UsageSummary& s, UsageTab tab, const metal::Palette& palette);

QList<UsageBreakdownRow> breakdown_rows(const UsageSummary& s, UsageTab tab, UsageBreakdown breakdown);

// The chart: one point per slot, the y ticks labelled by the tab's format, the x labels the
// range's setting aims at.
struct ChartData {
  std::vector<double> values;  // per slot
  double top = 0;              // the value at the top of the plot
  QList<UsageChartLabel> y_ticks;
  QList<UsageChartLabel> x_labels;
};
ChartData chart_data(const UsageSummary& s, UsageTab tab, UsageRange range);

// One Claude account of the Limits tab.
struct PlanLimitGroup {
  std::string title;
  std::optional<std::string> subtitle;
  std::vector<catalog::PlanLimit> limits;
};
// The page's severity colours: amber for warning, red for critical, green otherwise.
QColor page_severity_color(const metal::Palette& palette, const std::string& severity);
PlanLimitCardView plan_limit_card(const PlanLimitGroup& group, clock::UtcTime now, const metal::Palette& palette);

}  // namespace qc::ui::usage
