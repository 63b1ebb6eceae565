#include "timeline/swarm_members.h"

#include "text/text_cut.h"

namespace qc {
namespace {

std::optional<std::string_view> non_blank_text(const json::Value& entry, const char* key) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  const auto& text = it->get_ref<const std::string&>();
  if (text::is_blank(text)) return std::nullopt;
  return std::string_view(text);
}

}  // namespace

bool is_timed_swarm_item(const TimelineItem& item) {
  const auto* tool = item.as<item::Tool>();
  return tool && tool->name == "swarm" && tool->subagent.has_value();
}

SubagentMember* find_swarm_member(Items& items, std::string_view id) {
  for (auto& item : items) {
    if (!is_timed_swarm_item(item)) continue;
    for (auto& member : item.as<item::Tool>()->subagent->members)
      if (member.id == id) return &member;
  }
  return nullptr;
}

bool swarm_running(const Items& items) {
  for (const auto& item : items) {
    const auto* tool = item.as<item::Tool>();
    if (!tool || tool->name != "swarm") continue;
    if (tool->state == ToolState::Running) return true;
    if (tool->subagent)
      for (const auto& member : tool->subagent->members)
        if (member.status == "running") return true;
  }
  return false;
}

SubagentStatus swarm_entry_status(const json::Value& entry) {
  if (auto status = non_blank_text(entry, "swarm_status")) {
    // The comparisons take the text as received: " done " is some other state, so running.
    if (*status == "done" || *status == "ready" || *status == "completed") return SubagentStatus::Completed;
    if (*status == "failed" || *status == "crashed") return SubagentStatus::Failed;
    if (*status == "closed" || *status == "stopped" || *status == "disconnected") return SubagentStatus::Stopped;
    return SubagentStatus::Running;
  }
  if (entry.is_object()) {
    auto it = entry.find("status");
    if (it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == "running")
      return SubagentStatus::Running;
  }
  return SubagentStatus::Completed;
}

std::optional<std::string> parse_spawned_agent_id(std::string_view output) {
  constexpr std::string_view prefix = "Spawned new agent:";
  output = text::trim(output);
  if (output.size() <= prefix.size() - 1 || !output.starts_with(prefix)) return std::nullopt;
  std::string_view id = text::trim(output.substr(prefix.size()));
  if (id.empty()) return std::nullopt;
  return std::string(id);
}

std::optional<std::string> first_line_label(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(text::cut_chars(line, 200));
}

std::optional<std::string> non_agent_kind(std::optional<std::string> role) {
  if (role && *role == "agent") return std::nullopt;
  return role;
}

}  // namespace qc
