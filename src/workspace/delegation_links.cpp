#include "workspace/delegation_links.h"

#include "mcp/tool_registry.h"

namespace qc {

namespace {

bool id_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

std::optional<std::string> task_text(const json::Value& v) {
  if (!v.is_object()) return std::nullopt;
  auto it = v.find("task");
  if (it == v.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string take_thread_id(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && id_char(text[n])) ++n;
  return std::string(text.substr(0, n));
}

std::optional<std::string> child_thread_id_in_result(std::string_view result) {
  static constexpr std::string_view kMarker = "childThreadId";
  const auto at = result.find(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = result.substr(at + kMarker.size());
  while (!rest.empty()) {
    const char c = rest.front();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '"' && c != ':' && c != '\\') break;
    rest.remove_prefix(1);
  }
  std::string id = take_thread_id(rest);
  if (id.empty()) return std::nullopt;
  return id;
}

bool is_pending_delegate_call(const TimelineItem& item) {
  const auto* tool = item.as<item::Tool>();
  if (!tool || !tool->subagent || !tool->subagent->members.empty()) return false;
  return is_delegate_task_call(tool->name);
}

bool is_delegate_task_call(std::string_view tool_name) { return mcp::bare_tool_name(tool_name) == "delegate_task"; }

std::optional<std::size_t> attach_delegate_member(Items& items, const json::Value& arguments, SubagentMember member) {
  const auto task = task_text(arguments);
  std::optional<std::size_t> taken;
  for (std::size_t i = items.size(); i-- > 0 && !taken;) {
    if (is_pending_delegate_call(items[i]) && task_text(items[i].as<item::Tool>()->input) == task) taken = i;
  }
  for (std::size_t i = items.size(); i-- > 0 && !taken;) {
    if (is_pending_delegate_call(items[i])) taken = i;
  }
  if (taken) items[*taken].as<item::Tool>()->subagent->members.push_back(std::move(member));
  return taken;
}

bool restore_subagent_member(Items& items, std::size_t index, SubagentMember member) {
  if (index >= items.size()) return false;
  auto* tool = items[index].as<item::Tool>();
  if (!tool) return false;
  if (!tool->subagent) tool->subagent.emplace();
  for (const SubagentMember& m : tool->subagent->members) {
    if (m.id == member.id) return false;
  }
  tool->subagent->members.push_back(std::move(member));
  return true;
}

}  // namespace qc
