#include "ui/usage/usage_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/metal/qcolor_convert.h"
#include "toolkit/qstrings.h"
#include "ui/themes/palette.h"

namespace qc::ui::usage {

using toolkit::qs;

namespace {

// 1, 2, 2.5 or 5 times a power of ten, at least `value`.
double nice_step(double value) {
  if (!(value > 0)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= value) return m * power;
  return 10 * power;
}

// A y-axis label. Money whose step is not a whole number of cents would print the same text
// for different ticks ("<$0.01" four times): it gets the decimals the step needs.
std::string axis_text(UsageTab tab, double value, double step) {
  if (tab != UsageTab::Cost) return format_value(tab, value);
  int decimals = 2;
  while (decimals < 9) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) break;
    ++decimals;
  }
  if (decimals == 2) return format_usd(value);
  char buf[64];
  std::snprintf(buf, sizeof buf, "$%.*f", decimals, value);
  return buf;
}

}  // namespace

QColor claude_orange() { return QColor(0xd9, 0x77, 0x57); }

double total_cost(const UsageSummary& s) { return s.cost_input + s.cost_output + s.cost_cache_write + s.cost_cache_read; }

std::uint64_t total_tokens(const UsageSummary& s) {
  using ::qc::usage::saturating_add;
  return saturating_add(saturating_add(s.input, s.output), saturating_add(s.cache_write, s.cache_read));
}

double metric_total(const UsageSummary& s, UsageTab tab) {
  return tab == UsageTab::Cost ? total_cost(s) : double(total_tokens(s));
}

QColor source_color(std::size_t index, const std::string& label, const metal::Palette& palette) {
  if (label.size() >= 6 && label.compare(0, 6, "Claude") == 0) return claude_orange();
  return metal::to_qcolor(metal::badge_hue(palette, (index + 2) % 6));
}

SummaryCard summary_card(const UsageSummary& s, UsageTab tab, UsageRange range, const metal::Palette& palette) {
  SummaryCard card;
  const bool cost = tab == UsageTab::Cost;
  card.caption = cost ? QStringLiteral("Total cost") : QStringLiteral("Processed tokens");
  card.value = qs(cost ? format_usd(total_cost(s)) : format_tokens(double(total_tokens(s))));
  std::string subtitle = sessions_text(s.sessions) + " · " + range_label(range);
  if (cost && s.unpriced_tokens > 0) subtitle += " · " + format_tokens(double(s.unpriced_tokens)) + " tokens without a price";
  card.subtitle = qs(subtitle);
  const double cost_total = total_cost(s);
  const double token_total = double(total_tokens(s));
  for (std::size_t i = 0; i < s.sources.size(); ++i) {
    const auto& src = s.sources[i];
    UsageSourceRow row;
    row.dot = source_color(i, src.source, palette);
    row.name = qs(src.source);
    row.sessions = qs(sessions_text(src.sessions));
    row.value = qs(format_value(tab, cost ? src.cost : double(src.tokens)));
    row.detail = qs(cost ? share_text(share_of(src.cost, cost_total)) + " of cost · " + format_tokens(double(src.tokens)) +
                               " tokens"
                         : share_text(share_of(double(src.tokens), token_total)) + " of tokens · " + format_usd(src.cost));
    card.sources.push_back(row);
  }
  return card;
}

QList<UsageTile> totals_tiles(const UsageSummary& s, UsageTab tab) {
  if (tab == UsageTab::Cost)
    return {{"Total cost", qs(format_usd(total_cost(s)))},
            {"Input", qs(format_usd(s.cost_input))},
            {"Cache write", qs(format_usd(s.cost_cache_write))},
            {"Cache read", qs(format_usd(s.cost_cache_read))},
            {"Output", qs(format_usd(s.cost_output))}};
  return {{"Processed tokens", qs(format_tokens(double(total_tokens(s))))},
          {"Cached input", qs(format_tokens(double(s.cache_read)))},
          {"Uncached input", qs(format_tokens(double(::qc::usage::saturating_add(s.input, s.cache_write))))},
          {"Output", qs(format_tokens(double(s.output)))},
          {"Cache savings", qs(format_usd(s.cache_savings))}};
}

Composition composition(const UsageSummary& s, UsageTab tab, const metal::Palette& palette) {
  Composition c;
  const bool cost = tab == UsageTab::Cost;
  c.title = cost ? QStringLiteral("Cost by type") : QStringLiteral("Tokens by type");
  struct Type {
    const char* label;
    double value;
    QColor color;
  };
  const Type types[] = {
      {"Input", cost ? s.cost_input : double(s.input), metal::to_qcolor(palette.hue_blue)},
      {"Cache read", cost ? s.cost_cache_read : double(s.cache_read), metal::to_qcolor(palette.hue_teal)},
      {"Cache write", cost ? s.cost_cache_write : double(s.cache_write), metal::to_qcolor(palette.hue_indigo)},
      {"Output", cost ? s.cost_output : double(s.output), claude_orange()},
  };
  const double total = metric_total(s, tab);
  for (const Type& t : types) {
    UsageTypeShare share;
    share.label = QString::fromLatin1(t.label);
    share.color = t.color;
    share.fraction = share_of(t.value, total);
    share.value = qs(format_value(tab, t.value));
    share.share = qs(share_text(share.fraction));
    if (t.value > 0) c.segments.push_back(share);
    c.legend.push_back(share);
  }
  return c;
}

QList<UsageBreakdownRow> breakdown_rows(const UsageSummary& s, UsageTab tab, UsageBreakdown breakdown) {
  const auto& lines = breakdown == UsageBreakdown::Model ? s.models : s.days;
  const double total = metric_total(s, tab);
  QList<UsageBreakdownRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    UsageBreakdownRow row;
    row.rank = QString::number(i + 1);
    row.name = qs(line.name);
    const double value = tab == UsageTab::Cost ? line.cost.value_or(0) : double(line.tokens);
    row.fraction = share_of(value, total);
    row.priced = line.cost.has_value();
    row.cost = row.priced ? qs(format_usd(*line.cost)) : QStringLiteral("Unpriced");
    row.share = qs(share_text(row.fraction));
    row.tokens = qs(format_tokens(double(line.tokens)));
    rows.push_back(row);
  }
  return rows;
}

ChartData chart_data(const UsageSummary& s, UsageTab tab, UsageRange range) {
  ChartData d;
  double max = 0;
  for (const auto& slot : s.chart_slots) {
    const double v = tab == UsageTab::Cost ? slot.cost : double(slot.tokens);
    d.values.push_back(v);
    max = std::max(max, v);
  }
  // Four steps of a round size; an empty chart still shows a scale.
  double step = nice_step(max / 4);
  if (step == 0) step = tab == UsageTab::Cost ? 0.25 : 250;
  // Token counts are whole: no tick between two of them.
  if (tab != UsageTab::Cost && step < 10) step = step <= 1 ? 1 : step <= 2 ? 2 : 5;
  d.top = step * 4;
  for (int i = 0; i <= 4; ++i) d.y_ticks.push_back({qs(axis_text(tab, step * i, step)), i / 4.0});
  const int count = int(s.chart_slots.size());
  const int every = std::max(1, (count + chart_label_setting(range) - 1) / chart_label_setting(range));
  for (int i = 0; i < count; i += every)
    d.x_labels.push_back({qs(s.chart_slots[std::size_t(i)].label), count > 1 ? double(i) / (count - 1) : 0.5});
  return d;
}

QColor page_severity_color(const metal::Palette& palette, const std::string& severity) {
  if (severity == "critical") return metal::to_qcolor(palette.danger_text);
  if (severity == "warning") return metal::to_qcolor(palette.warning_text);
  return metal::to_qcolor(palette.success_text);
}

PlanLimitCardView plan_limit_card(const PlanLimitGroup& group, clock::UtcTime now, const metal::Palette& palette) {
  PlanLimitCardView card;
  card.title = qs(group.title);
  card.subtitle = group.subtitle ? qs(*group.subtitle) : QString();
  for (const auto& l : group.limits) {
    PlanLimitRowView row;
    row.label = qs(l.label);
    row.active = l.active;
    row.used = qs(used_text(l.used_percent));
    row.fraction = l.used_percent > 0 ? std::min(l.used_percent, 100.0) / 100.0 : 0.0;
    row.color = page_severity_color(palette, l.severity);
    if (l.resets_at) row.reset = qs(page_reset_text(*l.resets_at, now));
    card.rows.push_back(row);
  }
  return card;
}

}  // namespace qc::ui::usage
