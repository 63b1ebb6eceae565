#include "ui/chat/transcript/display_rows.h"

#include <algorithm>
#include <cstdio>

#include "text/text_cut.h"

namespace qc::transcript {

namespace {

bool contains(const std::set<std::size_t>* set, std::size_t i) { return set && set->count(i) > 0; }

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (true) {
    const std::size_t nl = text.find('\n', at);
    std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  return lines;
}

// The group run a tool call stands in, its visible members worked out once.
struct RunCache {
  std::size_t first = 0, last = 0;  // [first, last)
  std::vector<std::size_t> members;
  bool valid = false;
  bool holds(std::size_t i) const { return valid && i >= first && i < last; }
};

}  // namespace

std::string_view row_kind_name(RowKind kind) {
  switch (kind) {
    case RowKind::Empty: return "empty";
    case RowKind::User: return "user";
    case RowKind::DelegatedResult: return "delegated";
    case RowKind::Assistant: return "assistant";
    case RowKind::ToolEntry: return "tool";
    case RowKind::WorkGroup: return "group";
    case RowKind::QuestionRecord: return "questions";
    case RowKind::Plan: return "plan";
    case RowKind::Notice: return "notice";
    case RowKind::ErrorNotice: return "error";
    case RowKind::ExtensionQuestion: return "extension";
    case RowKind::TaskEvent: return "task";
    case RowKind::TurnChanges: return "changes";
  }
  return "empty";
}

bool grouped_call(const TimelineItem& item) {
  const auto* tool = item.as<item::Tool>();
  return tool && !tool->questions && tool->name != "ExitPlanMode";
}

bool user_text_long(std::string_view text) {
  return text::char_count(text) > 600 || lines_of(text).size() >= 9;
}

std::string folded_user_text(std::string_view text) {
  const auto lines = lines_of(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  out = std::string(text::cut_chars(out, 600));
  return out + "…";
}

void compute_rows(const Items& items, const TimelineIndex& index, const TimelineFacts& facts, std::size_t first,
                  std::size_t last, std::vector<DisplayRow>& rows) {
  rows.resize(items.size());
  last = std::min(last, items.size());
  RunCache run;
  const auto last_user = index.last_user();
  for (std::size_t i = first; i < last; ++i) {
    DisplayRow row;
    const TimelineItem& item = items[i];
    const std::optional<TurnSpan>& span = index.span(i);
    const bool expanded = span && turn_expanded(facts.fold_turns, contains(facts.toggled_turns, span->turn_end));

    if (span && span->start == i) {
      TurnHeader h;
      h.turn_end = span->turn_end;
      h.text = "Worked for " + format_duration(span->duration_ms);
      h.foldable = span->work;
      h.expanded = expanded;
      h.ended_at = span->at;
      if (facts.show_costs && span->cost && *span->cost > 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "$%.4f", *span->cost);
        h.cost = buf;
      }
      row.header = std::move(h);
    }
    row.working_row = last_user && *last_user == i && facts.working && !facts.preparing && !facts.awaiting_user;

    if (item_shown(items, i, span, expanded, contains(facts.turn_changes, i))) {
      if (const auto* user = item.as<item::User>()) {
        row.kind = is_delegated_result(item) ? RowKind::DelegatedResult : RowKind::User;
        row.expanded_message = contains(facts.expanded_messages, i);
        (void)user;
        row.spacing = 16;
      } else if (item.is<item::Assistant>()) {
        row.kind = RowKind::Assistant;
        const bool answer = span && span->final_answer == i;
        if (answer) row.answer_at = span->at;
        row.spacing = answer ? 16 : 8;
        // Past the last user message with no turn end after it: the reply is still being written.
        row.running = facts.working && !span && (!last_user || i > *last_user);
      } else if (const auto* tool = item.as<item::Tool>()) {
        if (tool->questions) {
          row.kind = RowKind::QuestionRecord;
          row.spacing = 8;
        } else if (tool->name == "ExitPlanMode") {
          row.kind = RowKind::Plan;
          row.spacing = 8;
        } else {
          if (!run.holds(i)) {
            const auto [a, b] = TimelineRanges::run_range(items, i);
            run.first = a;
            run.last = b;
            run.members = work_group_span(items, i);
            run.valid = true;
          }
          const auto& members = run.members;
          if (members.size() <= 1) {
            row.kind = RowKind::ToolEntry;
            row.spacing = 8;
          } else {
            row.group_first = members.front();
            row.group_expanded = contains(facts.expanded_groups, row.group_first);
            row.group_last = row.group_expanded && members.back() == i;
            if (i == members.front()) {
              row.kind = RowKind::WorkGroup;
              row.group_entry = row.group_expanded;
              row.group = work_group_header(items, members, facts.folder, facts.working);
              row.spacing = row.group_expanded ? 0 : 8;  // expanded: the last member carries it
            } else if (row.group_expanded) {
              row.kind = RowKind::ToolEntry;
              row.spacing = row.group_last ? 8 : 0;
            }
          }
        }
      } else if (const auto* notice = item.as<item::Notice>()) {
        row.kind = notice->error ? RowKind::ErrorNotice : RowKind::Notice;
        row.spacing = 8;
      } else if (item.is<item::Question>()) {
        row.kind = RowKind::ExtensionQuestion;
        row.spacing = 8;
      } else if (item.is<item::TaskEvent>()) {
        row.kind = RowKind::TaskEvent;
        row.spacing = 8;
      } else if (item.is<item::TurnEnd>()) {
        row.kind = RowKind::TurnChanges;
        row.spacing = 16;
      }
    }
    if (row.kind == RowKind::Empty && (row.header || row.working_row)) row.spacing = 6;
    rows[i] = std::move(row);
  }
}

void TimelineRanges::rebuild(const Items& items) {
  boundaries_.clear();
  append(items, 0);
}

void TimelineRanges::append(const Items& items, std::size_t first_added) {
  while (!boundaries_.empty() && boundaries_.back() >= first_added) boundaries_.pop_back();
  for (std::size_t i = first_added; i < items.size(); ++i)
    if (is_turn_boundary(items[i])) boundaries_.push_back(i);
}

std::pair<std::size_t, std::size_t> TimelineRanges::turn_range(const Items& items, std::size_t i) const {
  // The boundary at or before i, and the first one after it.
  auto after = std::upper_bound(boundaries_.begin(), boundaries_.end(), i);
  const std::size_t lo = after == boundaries_.begin() ? 0 : *std::prev(after);
  const std::size_t hi = after == boundaries_.end() ? items.size() : *after + 1;
  return {lo, std::min(hi, items.size())};
}

std::pair<std::size_t, std::size_t> TimelineRanges::run_range(const Items& items, std::size_t i) {
  if (i >= items.size() || !grouped_call(items[i])) return {i, std::min(i + 1, items.size())};
  std::size_t a = i, b = i + 1;
  while (a > 0 && grouped_call(items[a - 1])) --a;
  while (b < items.size() && grouped_call(items[b])) ++b;
  return {a, b};
}

}  // namespace qc::transcript
