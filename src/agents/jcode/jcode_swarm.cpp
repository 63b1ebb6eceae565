// jcode swarms on the thread's transcript: the member a finished swarm call spawned, the
// poller's questions about the members, and the merging of jcode's answers.

#include <set>

#include "agents/core/json_access.h"
#include "agents/jcode/jcode_protocol.h"
#include "agents/jcode/jcode_requests.h"
#include "agents/jcode/swarm_summary.h"
#include "records/record_time.h"
#include "text/white_space.h"
#include "timeline/swarm_members.h"

namespace qc::jcode {

using namespace agent_json;

namespace {

std::optional<std::string> first_string_field(const json::Value& input, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (const auto& v = member(input, key); v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

}  // namespace

void JcodeProtocol::ask_swarm_progress() {
  auto list = list_sessions();
  send_request(list.label, list.body);
  for (const auto& item : host_.items()) {
    if (!is_timed_swarm_item(item)) continue;
    for (const auto& m : item.as<item::Tool>()->subagent->members) {
      if (m.status != "running") continue;
      auto peek = peek_session(m.id);
      send_request(peek.label, peek.body);
    }
  }
}

void JcodeProtocol::apply_swarm_sessions(const json::Value& sessions) {
  if (!session || !sessions.is_array()) return;
  const std::string& own = *session;
  Items& items = host_.items();

  std::set<std::string, std::less<>> known{own};
  for (const auto& item : items)
    if (is_timed_swarm_item(item))
      for (const auto& m : item.as<item::Tool>()->subagent->members) known.insert(m.id);
  // The list comes in no particular order: a grandchild may precede its parent.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : sessions) {
      const auto& sid = member(entry, "session_id");
      if (!sid.is_string() || known.contains(sid.get_ref<const std::string&>())) continue;
      if (known.contains(text_of(entry, "parent_session_id"))) {
        known.insert(sid.get<std::string>());
        grew = true;
      }
    }
  }

  for (const auto& entry : sessions) {
    const auto& sid_value = member(entry, "session_id");
    if (!sid_value.is_string()) continue;
    const std::string& sid = sid_value.get_ref<const std::string&>();
    if (sid == own || !known.contains(sid)) continue;
    const SubagentStatus status_now = swarm_entry_status(entry);
    SubagentMember* m = find_swarm_member(items, sid);
    if (!m) {
      std::optional<std::size_t> newest;
      for (std::size_t i = items.size(); i-- > 0;)
        if (is_timed_swarm_item(items[i])) {
          newest = i;
          break;
        }
      if (!newest) return;
      SubagentMember added;
      added.id = sid;
      added.started = now_millis();
      auto& members = items[*newest].as<item::Tool>()->subagent->members;
      members.push_back(std::move(added));
      m = &members.back();
    }
    const auto& agent_label = member(entry, "agent_label");
    const auto& title_value = member(entry, "title");
    if (agent_label.is_string() && !text::is_blank(agent_label.get_ref<const std::string&>()))
      m->label = agent_label.get<std::string>();
    else if (title_value.is_string() && !text::is_blank(title_value.get_ref<const std::string&>()))
      m->label = title_value.get<std::string>();
    if (m->label.empty()) m->label = default_agent_label();
    m->set_status(status_now);
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (is_timed_swarm_item(items[i])) host_.touch(i);
}

void JcodeProtocol::apply_swarm_history(const std::string& session_id, const json::Value& messages) {
  auto line = latest_assistant_summary(messages);
  if (!line) return;
  Items& items = host_.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!is_timed_swarm_item(items[i])) continue;
    for (auto& m : items[i].as<item::Tool>()->subagent->members)
      if (m.id == session_id) {
        m.summary = std::move(*line);
        host_.touch(i);
        return;
      }
  }
}

void JcodeProtocol::add_spawned_swarm_member(std::size_t tool_item, const std::string& output) {
  Items& items = host_.items();
  if (tool_item >= items.size() || !is_timed_swarm_item(items[tool_item])) return;
  auto* tool = items[tool_item].as<item::Tool>();
  auto id = parse_spawned_agent_id(output);
  if (!id) return;
  SubagentMember m;
  m.id = std::move(*id);
  auto label_source = first_string_field(tool->input, {"label", "prompt"});
  m.label = label_source ? first_line_label(*label_source).value_or(default_agent_label()) : default_agent_label();
  m.kind = non_agent_kind(first_string_field(tool->input, {"role"}));
  m.status = std::string(subagent_status_text(SubagentStatus::Running));
  m.started = tool->subagent->started;
  tool->subagent->members.push_back(std::move(m));
  host_.touch(tool_item);
}

}  // namespace qc::jcode
