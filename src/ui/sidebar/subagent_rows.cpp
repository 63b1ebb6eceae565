#include "ui/sidebar/subagent_rows.h"

#include <cstdio>

#include "json/json.h"
#include "workspace/delegation_links.h"
#include "session/session.h"

namespace qc::sidebar {
namespace {

bool is_delegate(std::string_view name) { return is_delegate_task_call(name); }

SubagentState run_state(ToolState s) {
  switch (s) {
    case ToolState::Running: return SubagentState::Running;
    case ToolState::Done: return SubagentState::Completed;
    case ToolState::Error: return SubagentState::Failed;
  }
  return SubagentState::Failed;
}

SubagentState task_state(TaskStatus s) { return SubagentState(int(s)); }

std::optional<std::uint64_t> elapsed(std::uint64_t started, std::optional<std::uint64_t> end) {
  if (!end || started == 0) return std::nullopt;
  return *end > started ? *end - started : 0;
}

const json::Value* member(const json::Value& v, const char* key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::string call_label(const json::Value& input) {
  for (const char* key : {"description", "label", "title", "task"}) {
    const json::Value* v = member(input, key);
    if (!v || !v->is_string()) continue;
    const auto& text = v->get_ref<const std::string&>();
    if (text.find_first_not_of(" \t\r\n\f\v") != std::string::npos) return text;
    break;  // a blank text is taken: the later keys are not tried
  }
  if (const json::Value* tasks = member(input, "tasks"))
    return tasks->is_array() ? std::to_string(tasks->size()) + " subagents" : "Subagent";
  if (const json::Value* chain = member(input, "chain"); chain && chain->is_array())
    return std::to_string(chain->size()) + " subagents";
  return "Subagent";
}

std::optional<std::string> text_field(const json::Value& input, const char* key) {
  const json::Value* v = member(input, key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::nullopt;
}

std::optional<ToolSummary> summarise(const std::optional<ToolPair>& tool, std::string_view folder) {
  if (!tool) return std::nullopt;
  return tool_summary(tool->first, tool->second, folder);
}

SubagentRow call_row(const item::Tool& tool, std::uint64_t now_ms, std::string_view folder) {
  const SubagentProgress& p = *tool.subagent;
  SubagentRow row;
  row.label = call_label(tool.input);
  row.kind = text_field(tool.input, "subagent_type");
  if (!row.kind) row.kind = text_field(tool.input, "agent");
  const SubagentState run = run_state(tool.state);
  row.state = run == SubagentState::Failed || !tool.background ? run : task_state(*tool.background);
  row.background = tool.background.has_value();
  const bool running = row.state == SubagentState::Running;
  row.elapsed_ms = elapsed(p.started, p.finished ? p.finished : running ? std::optional(now_ms) : std::nullopt);
  if (running) row.activity = summarise(p.tool, folder);
  row.summary = p.summary;
  row.tokens = p.tokens;
  row.tool_uses = tool.subagent_tool_count;
  if (running && tool.background_task_id) row.stop = StopTarget::task(*tool.background_task_id);
  return row;
}

SubagentRow member_row(const SubagentMember& m, const item::Tool& tool, bool call_running, std::uint64_t now_ms,
                       std::string_view folder) {
  SubagentRow row;
  const bool delegate = is_delegate(tool.name);
  const bool swarm = tool.name == "swarm";
  if (m.status == "completed") row.state = SubagentState::Completed;
  else if (m.status == "failed") row.state = SubagentState::Failed;
  else if ((m.status == "running" || m.status == "pending") && (call_running || swarm || delegate))
    row.state = SubagentState::Running;
  else row.state = SubagentState::Stopped;
  const bool active = row.state == SubagentState::Running;
  row.elapsed_ms = elapsed(m.started, m.finished ? m.finished : active ? std::optional(now_ms) : std::nullopt);
  if (active)
    row.stop = delegate ? StopTarget::thread(m.id) : swarm ? StopTarget::swarm_agent(m.id) : StopTarget::turn();
  if (delegate) row.child_thread = m.id;
  if (active) row.activity = summarise(m.tool, folder);
  row.summary = m.summary;
  row.tokens = m.tokens;
  row.tool_uses = m.tool_uses;
  row.label = m.label;
  row.kind = m.kind;
  return row;
}

void finish(SubagentRow& row, const Session* session, std::size_t index, std::uint64_t key) {
  if (row.kind && (row.kind->empty() || *row.kind == "general-purpose")) row.kind.reset();
  row.session = session;
  row.item_index = index;
  row.key = key;
}

}  // namespace

SubagentRow subagent_member_row(const SubagentMember& m, const item::Tool& tool, bool call_running,
                                std::uint64_t now_ms) {
  return member_row(m, tool, call_running, now_ms, {});
}

namespace {

void append_tool_rows(std::vector<SubagentRow>& rows, const Session& session, std::uint64_t session_key,
                      std::uint64_t now_ms, std::size_t i) {
  const auto* tool = i < session.items.size() ? session.items[i].as<item::Tool>() : nullptr;
  if (!tool || !tool->subagent) return;
  const std::uint64_t base = (session_key << 32) | (std::uint64_t(i) << 8);
  const auto& members = tool->subagent->members;
  if (!members.empty()) {
    const bool call_running = tool->state == ToolState::Running;
    for (std::size_t m = 0; m < members.size(); ++m) {
      rows.push_back(member_row(members[m], *tool, call_running, now_ms, session.cwd));
      finish(rows.back(), &session, i, base | m);
    }
    return;
  }
  if (tool->name == "swarm") {
    const json::Value* action = member(tool->input, "action");
    if (!action || !action->is_string() || action->get_ref<const std::string&>() != "spawn") return;
  }
  rows.push_back(call_row(*tool, now_ms, session.cwd));
  finish(rows.back(), &session, i, base);
}

}  // namespace

std::vector<SubagentRow> subagent_rows(const Session& session, std::uint64_t session_key, std::uint64_t now_ms) {
  std::vector<SubagentRow> rows;
  for (std::size_t i = 0; i < session.items.size(); ++i) append_tool_rows(rows, session, session_key, now_ms, i);
  return rows;
}

std::vector<SubagentRow> subagent_rows(const Session& session, std::uint64_t session_key, std::uint64_t now_ms,
                                       const std::vector<std::size_t>& tools) {
  std::vector<SubagentRow> rows;
  for (std::size_t i : tools) append_tool_rows(rows, session, session_key, now_ms, i);
  return rows;
}

std::uint64_t subagent_session_key(std::string_view id) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : id) h = (h ^ c) * 16777619u;
  return h;
}

std::string format_token_count(std::uint64_t n) {
  if (n < 1000) return std::to_string(n) + " tokens";
  const bool millions = n > 999999;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", double(n) / (millions ? 1e6 : 1e3));
  std::string text = buf;
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text + (millions ? "M tokens" : "k tokens");
}

std::string format_elapsed(std::uint64_t s) {
  if (s < 60) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
  return std::to_string(s / 3600) + "h " + std::to_string((s % 3600) / 60) + "m";
}

std::string subagent_state_text(const SubagentRow& row, bool child_waits_on_user) {
  switch (row.state) {
    case SubagentState::Running: return row.child_thread && child_waits_on_user ? "Waiting for you" : "";
    case SubagentState::Completed: return "";
    case SubagentState::Failed: return "Failed";
    case SubagentState::Stopped: return "Stopped";
  }
  return "";
}

std::string subagent_meta_line(const SubagentRow& row) {
  std::vector<std::string> parts;
  if (row.kind) parts.push_back(*row.kind);
  if (row.tool_uses > 0) parts.push_back(std::to_string(row.tool_uses) + (row.tool_uses == 1 ? " tool" : " tools"));
  if (row.tokens && *row.tokens > 0) parts.push_back(format_token_count(*row.tokens));
  if (row.background) parts.push_back("background");
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " · ") + p;
  return out;
}

int subagent_led_state(SubagentState state) {
  switch (state) {
    case SubagentState::Running: return 0;
    case SubagentState::Failed: return 2;
    default: return 3;
  }
}

std::string_view subagent_stop_tooltip(const StopTarget& target) {
  return target.kind == StopTarget::Kind::Turn ? "Stop (stops the whole turn: Pi runs these inside one tool call)"
                                               : "Stop this subagent";
}

}  // namespace qc::sidebar
