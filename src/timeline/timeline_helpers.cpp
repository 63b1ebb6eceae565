#include "timeline/timeline_helpers.h"

#include "text/white_space.h"

namespace qc {
namespace {

bool is_boundary(const TimelineItem& item) { return item.is<item::User>() || item.is<item::TurnEnd>(); }

struct Component {
  std::string_view text;
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::vector<Component> components(std::string_view path) {
  std::vector<Component> out;
  std::size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    out.push_back({"/", 0, 1});
    i = 1;
  }
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    std::size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view name = path.substr(i, j - i);
    if (name != ".") out.push_back({name, i, j});
    i = j;
  }
  return out;
}

}  // namespace

bool notice_outlives_fold(const item::Notice& notice) { return notice.error || notice.text == kInterruptedNotice; }

std::optional<TurnSpan> turn_span(const Items& items, std::size_t index) {
  if (index >= items.size() || items[index].is<item::User>()) return std::nullopt;
  std::size_t start = index;
  while (start > 0 && !is_boundary(items[start - 1])) --start;
  std::size_t end = index;
  while (end < items.size() && !is_boundary(items[end])) ++end;
  if (end == items.size() || items[end].is<item::User>()) return std::nullopt;
  TurnSpan span;
  span.start = start;
  span.turn_end = end;
  const auto& te = *items[end].as<item::TurnEnd>();
  span.cost = te.cost;
  span.at = te.at;
  span.duration_ms = te.duration_ms;
  for (std::size_t i = end; i > start; --i)
    if (items[i - 1].is<item::Assistant>()) {
      span.final_answer = i - 1;
      break;
    }
  for (std::size_t i = start; i < end; ++i) {
    if (span.final_answer && i == *span.final_answer) continue;
    const auto* notice = items[i].as<item::Notice>();
    if (items[i].is<item::TaskEvent>() || (notice && notice_outlives_fold(*notice))) continue;
    span.work = true;
    break;
  }
  return span;
}

std::optional<std::string> first_user_message_text(const Items& items) {
  for (const auto& item : items) {
    const auto* user = item.as<item::User>();
    if (!user) continue;
    if (!text::is_blank(user->text)) return user->text;
    if (user->attachments.empty()) continue;
    std::string joined;
    for (const auto& name : user->attachments) {
      if (!joined.empty()) joined += ", ";
      joined += name;
    }
    return joined;
  }
  return std::nullopt;
}

std::optional<std::size_t> find_tool_item(const Items& items, std::string_view id) {
  for (std::size_t i = items.size(); i > 0; --i) {
    const auto* tool = items[i - 1].as<item::Tool>();
    if (!tool) continue;
    if (id.empty() ? tool->state == ToolState::Running : tool->id == id) return i - 1;
  }
  return std::nullopt;
}

std::optional<std::size_t> find_tool_item_by_id(const Items& items, std::string_view id) {
  if (id.empty()) return std::nullopt;
  return find_tool_item(items, id);
}

std::optional<std::size_t> first_pending_question_call(const Items& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto* tool = items[i].as<item::Tool>();
    if (tool && tool->questions && tool->permission && tool->permission->permission == PermissionState::Pending)
      return i;
  }
  return std::nullopt;
}

std::vector<std::size_t> close_running_tools(Items& items, std::string_view text) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* tool = items[i].as<item::Tool>();
    if (!tool || tool->state != ToolState::Running) continue;
    tool->state = ToolState::Error;
    if (!tool->result) tool->result = std::string(text);
    if (tool->subagent && !tool->subagent->finished) tool->subagent->mark_finished();
    changed.push_back(i);
  }
  return changed;
}

std::vector<std::size_t> answer_open_questions(Items& items) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* q = items[i].as<item::Question>();
    if (!q || q->answer) continue;
    q->answer = "No answer";
    changed.push_back(i);
  }
  return changed;
}

std::vector<std::size_t> cancel_permission_request(Items& items, std::string_view request_id) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* tool = items[i].as<item::Tool>();
    if (!tool || !tool->permission || tool->permission->request_id != request_id ||
        tool->permission->permission != PermissionState::Pending)
      continue;
    tool->permission->permission = PermissionState::Cancelled;
    changed.push_back(i);
  }
  return changed;
}

std::string display_relative_path(std::string path, std::string_view base) {
  const bool absolute = !path.empty() && path[0] == '/';
  if (absolute != (!base.empty() && base[0] == '/')) return path;
  const auto p = components(path);
  const auto b = components(base);
  if (b.size() > p.size()) return path;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (p[i].text != b[i].text) return path;
  if (b.size() == p.size()) return {};
  // The rest of the path's own text, without separators and "." components at its two ends.
  std::string_view rest = std::string_view(path).substr(p[b.size()].begin, p.back().end - p[b.size()].begin);
  return std::string(rest);
}

}  // namespace qc
