#include "ui/chat/view/usage_popover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/chat/composer/formats.h"
#include "ui/themes/palette.h"

namespace qc::chat {
namespace {

std::string printf_text(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

double bar_fraction(double percent) { return percent > 0 ? std::min(percent, 100.0) / 100.0 : 0.0; }  // NaN: 0

}  // namespace

std::string limit_reset_text(clock::UtcTime resets_at, clock::UtcTime now) {
  // Whole seconds from now to the reset, negative when past.
  std::int64_t s = resets_at.seconds - now.seconds;
  if (resets_at.nanos < now.nanos && s > 0) --s;
  if (resets_at.nanos > now.nanos && s < 0) ++s;
  if (s <= 0) return "Reset";
  if (s >= 86400) return "Resets in " + std::to_string(s / 86400) + "d " + std::to_string((s / 3600) % 24) + "h";
  if (s >= 3600) return "Resets in " + std::to_string(s / 3600) + "h " + std::to_string((s / 60) % 60) + "m";
  return "Resets in " + std::to_string(std::max<std::int64_t>(s / 60, 1)) + "m";
}

UsagePopover usage_popover(UsageBar source, const catalog::PlanLimitRows& limits, clock::UtcTime now) {
  UsagePopover p;
  const bool codex = source == UsageBar::Codex;
  p.title = std::string(codex ? "Codex" : "Claude") + " plan limits";
  p.selected = codex ? UsageBar::Codex : UsageBar::Claude;
  if (const auto* note = std::get_if<catalog::PlanLimitRows::Note>(&limits.value)) {
    p.message = note->text;
  } else if (std::holds_alternative<catalog::PlanLimitRows::Pending>(limits.value)) {
    p.message = "Checking…";
  } else if (const auto* rows = std::get_if<std::vector<catalog::PlanLimit>>(&limits.value)) {
    if (rows->empty()) p.message = "This login reports no limits.";
    for (const auto& l : *rows) {
      UsageWindowRow r;
      r.label = l.label;
      r.used = format_percent(l.used_percent) + " used";
      r.fraction = bar_fraction(l.used_percent);
      r.severity = l.severity;
      if (l.resets_at) r.reset = limit_reset_text(*l.resets_at, now);
      p.rows.push_back(std::move(r));
    }
  }
  return p;
}

std::string format_share(double percent) {
  if (percent < 10) {
    std::string s = printf_text("%.1f", percent);
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + "%";
  }
  return printf_text("%.0f", percent) + "%";
}

std::string format_cost(double usd) { return "USD " + printf_text(usd < 0.01 ? "%.4f" : "%.2f", usd); }

ContextCard context_card(std::optional<std::uint64_t> tokens, std::optional<std::uint64_t> window, double cost) {
  ContextCard c;
  c.cost = format_cost(cost);
  const auto percent = context_percent(tokens, window);
  if (!tokens) {
    c.usage = "No usage yet";
  } else if (percent) {
    c.usage = format_share(*percent) + " · " + format_token_count(*tokens) + "/" + format_token_count(*window);
  } else {
    c.usage = format_token_count(*tokens);
  }
  if (percent) {
    c.fraction = bar_fraction(*percent);
    c.danger = *percent > 90.0;
  }
  return c;
}

metal::Hsla usage_severity_color(const metal::Palette& p, std::string_view severity) {
  if (severity == "critical") return p.danger_text;
  if (severity == "warning") return p.warning_text;
  return p.text_muted;
}

UsageBarView usage_bar_view(UsageBar source, const catalog::PlanLimitRows& limits) {
  UsageBarView v;
  const std::string word = source == UsageBar::Codex ? "Codex" : "Claude";
  if (const auto* rows = std::get_if<std::vector<catalog::PlanLimit>>(&limits.value)) {
    for (const auto& l : *rows)
      if (l.short_label) v.chips.push_back({*l.short_label, bar_fraction(l.used_percent), format_percent(l.used_percent), l.severity});
  }
  if (!v.chips.empty()) return v;
  v.text = word + (std::holds_alternative<catalog::PlanLimitRows::Pending>(limits.value) ? " limits…" : " limits unavailable");
  return v;
}

}  // namespace qc::chat
