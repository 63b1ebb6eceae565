#include "ui/chat/transcript/timeline_rules.h"

#include <cstdio>

namespace qc::transcript {

namespace {

const std::optional<TurnSpan> kNoSpan;

std::string hours_minutes_seconds(std::uint64_t total_seconds, bool keep_seconds_with_hours) {
  const std::uint64_t h = total_seconds / 3600, m = (total_seconds % 3600) / 60, s = total_seconds % 60;
  std::string out;
  auto part = [&](std::uint64_t v, const char* unit) {
    if (v == 0) return;
    if (!out.empty()) out += ' ';
    out += std::to_string(v) + unit;
  };
  part(h, "h");
  part(m, "m");
  if (keep_seconds_with_hours || h == 0) part(s, "s");
  return out;
}

}  // namespace

std::string format_duration(std::uint64_t ms) {
  if (ms < 1000) return std::to_string(ms == 0 ? 1 : ms) + "ms";
  if (ms < 10000) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fs", static_cast<double>(ms) / 1000.0);
    std::string text(buf);
    if (text.ends_with(".0s")) text.replace(text.size() - 3, 3, "s");
    return text;
  }
  if (ms < 60000) return std::to_string(ms / 1000) + "s";
  return hours_minutes_seconds(ms / 1000, true);
}

std::string working_row_text(std::optional<std::uint64_t> elapsed) {
  if (!elapsed) return "Working...";
  const std::uint64_t s = *elapsed;
  if (s < 60) return "Working for " + std::to_string(s) + "s";
  if (s < 3600) return "Working for " + std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
  return "Working for " + std::to_string(s / 3600) + "h " + std::to_string((s % 3600) / 60) + "m";
}

bool is_delegated_result(const TimelineItem& item) {
  const item::User* user = item.as<item::User>();
  return user && std::string_view(user->text).starts_with(kDelegatedResultPrefix);
}

void TimelineIndex::rebuild(const Items& items) {
  spans_.clear();
  last_user_.reset();
  update(items, 0);
}

void TimelineIndex::update(const Items& items, std::size_t first) {
  // Back to the start of the turn that holds the first change: earlier turns cannot change.
  std::size_t start = std::min({first, spans_.size(), items.size()});
  while (start > 0 && !is_turn_boundary(items[start - 1])) --start;
  spans_.resize(start);
  if (last_user_ && *last_user_ >= start) last_user_.reset();
  if (!last_user_) {
    for (std::size_t i = start; i > 0; --i)
      if (items[i - 1].is<item::User>()) {
        last_user_ = i - 1;
        break;
      }
  }
  for (std::size_t i = start; i < items.size(); ++i) {
    if (!is_turn_boundary(items[i])) continue;
    if (items[i].is<item::TurnEnd>()) {
      const auto span = turn_span(items, i);
      spans_.resize(i + 1, span);
    } else {
      spans_.resize(i + 1);  // before a user item: outside any finished turn
      last_user_ = i;
    }
  }
  spans_.resize(items.size());  // the running turn after the last boundary
}

const std::optional<TurnSpan>& TimelineIndex::span(std::size_t index) const {
  return index < spans_.size() ? spans_[index] : kNoSpan;
}

bool item_shown(const Items& items, std::size_t index, const std::optional<TurnSpan>& span, bool expanded,
                bool has_turn_changes) {
  if (index >= items.size()) return false;
  const TimelineItem& item = items[index];
  if (const auto* tool = item.as<item::Tool>()) {
    if (tool->name == "TodoWrite") return false;  // the dock shows todo lists
    return !span || expanded || tool->questions.has_value();
  }
  if (item.is<item::User>()) return true;  // a delegated result shows too, collapsed
  if (item.is<item::TurnEnd>()) return has_turn_changes;
  if (!span || expanded) return true;
  if (item.is<item::Assistant>()) return span->final_answer == index;
  if (const auto* notice = item.as<item::Notice>()) return notice_outlives_fold(*notice);
  return true;  // questions and task events
}

}  // namespace qc::transcript
