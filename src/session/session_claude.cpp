// Claude Rido's stream-json messages.

#include <cmath>

#include "agents/claude/claude_messages.h"
#include "agents/claude/control_requests.h"
#include "records/record_time.h"
#include "session/agent_events.h"
#include "session/json_access.h"
#include "session/session.h"
#include "session/subagent_progress_reader.h"
#include "text/white_space.h"

namespace qc {

using namespace agent_json;

namespace {

std::string name_or(const json::Value& v, const char* key, const char* fallback) {
  const auto& m = member(v, key);
  return m.is_string() ? m.get<std::string>() : std::string(fallback);
}

}  // namespace

void Session::apply_claude_event(json::Value& value) {
  const auto& parent_v = member(value, "parent_tool_use_id");
  const std::optional<std::string> parent =
      parent_v.is_string() ? std::optional<std::string>(parent_v.get<std::string>()) : std::nullopt;
  // A subagent's messages carry the subagent's own session; the thread resumes its own.
  const auto& sid = member(value, "session_id");
  if (!parent && sid.is_string() && resume_id != sid.get_ref<const std::string&>()) resume_id = sid.get<std::string>();

  const auto& type_v = member(value, "type");
  if (!type_v.is_string()) return;
  const std::string& type = type_v.get_ref<const std::string&>();
  if (type == "user") {
    if (!parent)
      if (auto message = value.find("message"); message != value.end()) apply_claude_user_message(*message);
  } else if (type == "system") {
    apply_claude_system(value);
  } else if (type == "result") {
    apply_claude_result(value);
  } else if (type == "assistant") {
    if (parent) {
      apply_subagent_assistant_message(*parent, member(value, "message"));
    } else {
      apply_claude_usage(member(value, "message"));
      apply_claude_assistant_message(member(value, "message"));
    }
  } else if (type == "stream_event") {
    if (!parent) apply_claude_stream_event(member(value, "event"));
  } else if (type == "control_request") {
    apply_claude_control_request(value);
  } else if (type == "rate_limit_event") {
    apply_rate_limit(value);
  } else if (type == "control_response") {
    apply_claude_control_response(member(value, "response"));
  } else if (type == "control_cancel_request") {
    const auto& rid = member(value, "request_id");
    if (rid.is_string())
      for (std::size_t i : cancel_permission_request(items, rid.get_ref<const std::string&>())) touch(i);
  }
}

void Session::apply_claude_system(const json::Value& value) {
  const auto& mode_v = member(value, "permissionMode");
  if (mode_v.is_string())
    if (auto mode = parse_permission_mode(mode_v.get_ref<const std::string&>())) permission_mode = *mode;
  const auto& subtype_v = member(value, "subtype");
  if (!subtype_v.is_string()) return;
  const std::string& subtype = subtype_v.get_ref<const std::string&>();
  if (subtype == "init") {
    const auto& m = member(value, "model");
    if (m.is_string()) active_model = m.get<std::string>();
    if (status == SessionStatus::Idle) {
      updated = now_millis();
      begin_turn_clock();
      status = SessionStatus::Working;
    }
  } else if (subtype == "compact_boundary") {
    push_notice("Conversation compacted to free up context.", false);
  } else if (subtype == "task_started" || subtype == "task_updated" || subtype == "task_progress" ||
             subtype == "task_notification" || subtype == "background_tasks_changed") {
    apply_claude_tasks(subtype, value);
  }
}

void Session::apply_claude_tasks(const std::string& subtype, const json::Value& value) {
  const auto& task_v = member(value, "task_id");
  const bool has_task = task_v.is_string();
  const std::string task_id = has_task ? task_v.get<std::string>() : std::string();
  if (subtype == "task_started") {
    if (!has_task) return;
    const auto& tool_v = member(value, "tool_use_id");
    std::optional<std::string> tool =
        tool_v.is_string() ? std::optional<std::string>(tool_v.get<std::string>()) : std::nullopt;
    task_map[task_id] = TaskEntry{tool, Clock::now()};
    const bool backgrounded = bool_of(member(value, "is_backgrounded")).value_or(false);
    if (auto i = find_tool_item_by_id(items, tool.value_or(""))) {
      auto& t = *items[*i].as<item::Tool>();
      t.background_task_id = task_id;
      if (backgrounded) t.background = TaskStatus::Running;
      touch(*i);
    }
  } else if (subtype == "task_updated") {
    if (!bool_of(pointer(value, {"patch", "is_backgrounded"})).value_or(false)) return;
    std::optional<std::string> tool;
    if (has_task)
      if (auto it = task_map.find(task_id); it != task_map.end()) tool = it->second.tool_use_id;
    if (auto i = find_tool_item_by_id(items, tool.value_or(""))) {
      items[*i].as<item::Tool>()->background = TaskStatus::Running;
      touch(*i);
    }
  } else if (subtype == "task_progress") {
    const std::string tool_id = text_of(value, "tool_use_id");
    if (tool_id.empty() || items.empty()) return;
    auto i = find_tool_item_by_id(items, tool_id);
    if (!i) return;
    auto& t = *items[*i].as<item::Tool>();
    touch(*i);
    const auto uses = count_of(pointer(value, {"usage", "tool_uses"}));
    const auto tokens = count_of(pointer(value, {"usage", "total_tokens"}));
    if (uses) t.subagent_tool_count = std::max(t.subagent_tool_count, *uses);
    if (!t.subagent) return;
    if (tokens) t.subagent->tokens = tokens;
    const auto& last = member(value, "last_tool_name");
    if (last.is_string() && (!t.subagent->tool || t.subagent->tool->first != last.get_ref<const std::string&>()))
      t.subagent->tool = ToolPair(last.get<std::string>(), json::Value());
    const auto& summary = member(value, "summary");
    if (summary.is_string()) {
      const auto trimmed = text::trim(summary.get_ref<const std::string&>());
      if (!trimmed.empty()) t.subagent->summary = std::string(trimmed);
    }
  } else if (subtype == "task_notification") {
    const TaskStatus task_status = parse_task_status(text_of(value, "status"));
    bool listed = false;
    if (has_task) {
      listed = std::any_of(background_tasks.begin(), background_tasks.end(),
                           [&](const BackgroundTask& t) { return t.task_id == task_id; });
      if (task_status != TaskStatus::Running) {
        task_map.erase(task_id);
        std::erase_if(background_tasks, [&](const BackgroundTask& t) { return t.task_id == task_id; });
      }
    }
    if (auto i = find_tool_item_by_id(items, text_of(value, "tool_use_id"))) {
      auto& t = *items[*i].as<item::Tool>();
      touch(*i);
      if (t.background) {
        t.background = task_status;
        listed = true;
      }
      if (t.subagent) {
        if (auto tokens = count_of(pointer(value, {"usage", "total_tokens"}))) t.subagent->tokens = tokens;
        if (task_status != TaskStatus::Running && t.background) t.subagent->mark_finished();
      }
    }
    if (listed) {
      const auto& summary = member(value, "summary");
      items.push_back({item::TaskEvent{summary.is_string() ? summary.get<std::string>() : "A background task finished.",
                                       task_status}});
      updated = now_millis();
    }
  } else if (subtype == "background_tasks_changed") {
    TaskStarts starts;
    for (const auto& [tid, entry] : task_map) starts[tid] = entry.started;
    background_tasks = background_tasks_from_event(value, starts);
  }
}

void Session::apply_claude_result(const json::Value& value) {
  thinking = false;
  content_index.reset();
  status = SessionStatus::Idle;
  for (std::size_t i : close_running_tools(items, "The turn ended before the tool finished.")) touch(i);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (auto* t = items[i].as<item::Tool>();
        t && t->permission && t->permission->permission == PermissionState::Pending) {
      t->permission->permission = PermissionState::Cancelled;
      touch(i);
    }
  const bool ok = !bool_of(member(value, "is_error")).value_or(false);
  const bool interrupted = interrupt_requested;
  interrupt_requested = false;
  if (!interrupted && !(ok && is_text(value, "subtype", "success"))) {
    const auto& result = member(value, "result");
    if (result.is_string() && !result.get_ref<const std::string&>().empty()) {
      push_notice(result.get<std::string>(), true);
    } else {
      std::string text = text_of(value, "subtype");
      for (char& c : text)
        if (c == '_') c = ' ';
      push_notice(std::move(text), true);
    }
  }
  std::optional<double> cost;
  const auto& cost_v = member(value, "total_cost_usd");
  if (cost_v.is_number()) {
    const double reported = cost_v.get<double>();
    // The figure is cumulative for one agent process. When it drops (the agent started its count
    // again), the new figure is this turn's cost: a turn's cost is never negative nor lost.
    double increment = reported >= last_reported_cost ? reported - last_reported_cost : reported;
    if (!std::isfinite(increment) || increment < 0) increment = 0;
    last_reported_cost = reported;
    total_cost += increment;
    cost = increment;
  }
  const auto duration = count_of(member(value, "duration_ms"));
  const std::uint64_t duration_ms = duration ? *duration : turn_duration_ms();
  if (auto window = context_window_from_model_usage(member(value, "modelUsage"), active_model)) context_window = window;
  finish_turn(duration_ms, cost);
  if (limit_resets && *limit_resets > now_millis() && services_.limited_thread_handling) {
    const auto handling = services_.limited_thread_handling();
    if (handling.auto_resume_limited) resume_at = *limit_resets + 60'000;
    if (handling.snooze_limited) snoozed_until = limit_resets;
  }
  send_next_queued();
}

void Session::apply_claude_stream_event(const json::Value& event) {
  const std::uint64_t ci = count_of(member(event, "index")).value_or(0);
  const std::string type = text_of(event, "type");
  if (type == "message_start") {
    const auto& mid = pointer(event, {"message", "id"});
    if (mid.is_string()) streamed_messages.insert(mid.get<std::string>());
    content_index.emplace();
    stream_started.reset();
  } else if (type == "message_delta") {
    if (auto n = count_of(pointer(event, {"usage", "output_tokens"})); n && stream_started) streamed_count = *n;
  } else if (type == "message_stop") {
    thinking = false;
    content_index.reset();
    record_output_rate(std::nullopt);
  } else if (type == "content_block_start") {
    const auto& block = member(event, "content_block");
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      const std::size_t index = push_assistant_item(text_of(block, "text"));
      if (content_index) (*content_index)[ci] = index;
    } else if (kind == "tool_use") {
      const std::size_t index =
          push_tool_item(text_of(block, "id"), name_or(block, "name", "Tool"), member(block, "input"));
      if (content_index) (*content_index)[ci] = index;
    } else if (kind == "thinking" || kind == "redacted_thinking") {
      thinking = true;
    }
  } else if (type == "content_block_delta") {
    if (!stream_started) {
      stream_started = Clock::now();
      streamed_count = 0;
    }
    auto index = content_item(ci);
    if (!index || *index >= items.size()) return;
    const auto& delta = member(event, "delta");
    const std::string kind = text_of(delta, "type");
    if (kind == "text_delta") {
      append_assistant_delta(*index, text_of(delta, "text"));
    } else if (kind == "input_json_delta") {
      if (auto* tool = items[*index].as<item::Tool>()) {
        tool->partial_input += text_of(delta, "partial_json");
        touch(*index);
      }
    }
  } else if (type == "content_block_stop") {
    thinking = false;
    auto index = content_item(ci);
    if (!index || *index >= items.size()) return;
    reveal_item_text(*index);
    if (auto* tool = items[*index].as<item::Tool>()) {
      auto parsed = json::read(tool->partial_input, json::ReadOptions{json::Duplicates::last_wins});
      if (parsed) tool->input = std::move(*parsed.value);
      touch(*index);
    }
  }
}

void Session::apply_claude_usage(const json::Value& message) {
  const auto& usage = member(message, "usage");
  if (usage.is_null()) return;
  std::uint64_t total = 0;
  for (const char* key : {"input_tokens", "cache_creation_input_tokens", "cache_read_input_tokens", "output_tokens"})
    total += count_of(member(usage, key)).value_or(0);
  if (total > 0) context_tokens = total;
}

void Session::apply_claude_assistant_message(const json::Value& message) {
  const auto& mid = member(message, "id");
  const bool streamed = mid.is_string() && streamed_messages.count(mid.get_ref<const std::string&>()) != 0;
  const auto& content = member(message, "content");
  if (!content.is_array()) return;
  for (const auto& block : content) {
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      if (streamed) continue;
      std::string text = text_of(block, "text");
      if (!text::is_blank(text)) push_assistant_item(std::move(text));
    } else if (kind == "tool_use") {
      const std::string call = text_of(block, "id");
      if (auto i = find_tool_item_by_id(items, call)) {
        items[*i].as<item::Tool>()->input = member(block, "input");
        touch(*i);
      } else {
        push_tool_item(call, name_or(block, "name", "Tool"), member(block, "input"));
      }
    }
  }
}

void Session::apply_subagent_assistant_message(const std::string& parent, const json::Value& message) {
  std::vector<const json::Value*> blocks;
  const auto& content = member(message, "content");
  if (content.is_array())
    for (const auto& block : content)
      if (is_text(block, "type", "tool_use")) blocks.push_back(&block);
  auto i = find_tool_item_by_id(items, parent);
  if (!i) return;
  auto& tool = *items[*i].as<item::Tool>();
  tool.subagent_tool_count += blocks.size();
  if (tool.subagent && !blocks.empty()) {
    const json::Value& last = *blocks.back();
    const auto& input = member(last, "input");
    tool.subagent->tool =
        ToolPair(name_or(last, "name", "Tool"), input.is_object() ? summarize_tool_arguments(input) : json::Value());
  }
  touch(*i);
}

void Session::apply_claude_user_message(json::Value& message) {
  if (!message.is_object()) return;
  auto content_it = message.find("content");
  if (content_it == message.end()) return;
  json::Value& content = *content_it;
  json::Value single;
  json::Value* blocks = &content;
  if (content.is_string()) {
    single = json::Value::array();
    single.push_back(json::Value{{"type", "text"}, {"text", content}});
    blocks = &single;
  } else if (!content.is_array()) {
    return;
  }
  for (auto& block : *blocks) {
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      const auto& text = member(block, "text");
      if (text.is_string() && text.get_ref<const std::string&>().size() >= 20 &&
          text.get_ref<const std::string&>().rfind("[Request interrupted", 0) == 0)
        push_notice("Interrupted.", false);
    } else if (kind == "tool_result") {
      const bool is_error = bool_of(member(block, "is_error")).value_or(false);
      auto i = find_tool_item_by_id(items, text_of(block, "tool_use_id"));
      if (!i) continue;
      auto result = block.is_object() ? block.find("content") : block.end();
      std::string text = result != block.end() ? take_value_text(*result) : std::string();
      auto& tool = *items[*i].as<item::Tool>();
      tool.result = std::move(text);
      tool.state = is_error ? ToolState::Error : ToolState::Done;
      if ((is_error || !tool.background) && tool.subagent) tool.subagent->mark_finished();
      if (tool.permission && tool.permission->permission == PermissionState::Pending)
        tool.permission->permission = PermissionState::Cancelled;
      touch(*i);
    }
  }
}

void Session::apply_claude_control_request(const json::Value& value) {
  const std::string request_id = text_of(value, "request_id");
  const auto& request = member(value, "request");
  if (is_text(request, "subtype", "can_use_tool")) {
    receive_permission_request(request_id, request);
    return;
  }
  if (agent_) send_agent_line(claude::control_error_response(request_id, "Unsupported control request"));
}

void Session::apply_claude_control_response(const json::Value& response) {
  auto it = pending_controls.find(text_of(response, "request_id"));
  if (it == pending_controls.end()) return;
  const claude::ControlKind kind = it->second;
  pending_controls.erase(it);
  if (is_text(response, "subtype", "error")) {
    const auto& error = member(response, "error");
    push_notice(claude::control_failure_text(kind, error.is_string() ? error.get<std::string>() : "unknown error"),
                true);
    return;
  }
  if (kind != claude::ControlKind::Initialize) return;
  const auto& reply = member(response, "response");
  if (services_.claude_initialize_reply) services_.claude_initialize_reply(instance, reply);
  const auto& mode_v = member(reply, "current_permission_mode");
  if (mode_v.is_string())
    if (auto mode = parse_permission_mode(mode_v.get_ref<const std::string&>())) permission_mode = *mode;
  if (status == SessionStatus::Starting) status = SessionStatus::Idle;
}

void Session::apply_rate_limit(const json::Value& value) {
  const auto& info = member(value, "rate_limit_info");
  const std::string st = text_of(info, "status");
  if (st == "allowed") {
    limit_resets.reset();
  } else if (st == "rejected") {
    const auto& resets = member(info, "resetsAt");
    if (!resets.is_number()) {
      limit_resets.reset();
      return;
    }
    double t = resets.get<double>();
    if (t > 1e12) t /= 1000.0;
    if (!(t > 0)) t = 0;
    // Held in whole milliseconds, as the thread file keeps it.
    const double ms = std::floor(t * 1000.0);
    limit_resets = ms >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(ms);
  }
}

}  // namespace qc
