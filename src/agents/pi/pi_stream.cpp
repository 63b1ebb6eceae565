// Pi's streamed assistant messages: their text and tool-call blocks, their end with usage and
// cost, and the end of a tool's execution.

#include "agents/core/event_values.h"
#include "agents/core/json_access.h"
#include "agents/core/subagent_progress_reader.h"
#include "agents/pi/pi_protocol.h"

namespace qc::pi {

using namespace agent_json;

namespace {

std::uint64_t usage_total_tokens(const json::Value& usage) {
  std::uint64_t total = 0;
  for (const char* key : {"input", "cacheRead", "cacheWrite", "output"})
    total += count_of(member(usage, key)).value_or(0);
  return total;
}

}  // namespace

void PiProtocol::apply_message_update(const json::Value& event) {
  Items& items = host_.items();
  output_rate_.delta();
  const auto& e = member(event, "assistantMessageEvent");
  const std::uint64_t ci = count_of(member(e, "contentIndex")).value_or(0);
  if (!blocks_.is_open()) blocks_.open();
  const std::string type = text_of(e, "type");
  if (type == "text_start") {
    blocks_.set(ci, host_.push_assistant_item(""));
  } else if (type == "text_delta") {
    auto index = blocks_.item(ci);
    if (!index) {
      index = host_.push_assistant_item("");
      blocks_.set(ci, *index);
    }
    host_.append_assistant_delta(*index, text_of(e, "delta"));
  } else if (type == "text_end") {
    if (auto index = blocks_.item(ci)) host_.reveal_item_text(*index);
  } else if (type == "thinking_start" || type == "thinking_delta") {
    host_.set_thinking(true);
  } else if (type == "thinking_end") {
    host_.set_thinking(false);
  } else if (type == "toolcall_start") {
    const auto& name = member(e, "toolName");
    blocks_.set(ci, host_.push_tool_item(text_of(e, "id"), name.is_string() ? name.get<std::string>() : "tool", {}));
  } else if (type == "toolcall_delta") {
    if (auto index = blocks_.item(ci); index && *index < items.size())
      if (auto* tool = items[*index].as<item::Tool>()) {
        tool->partial_input += text_of(e, "delta");
        host_.touch(*index);
      }
  } else if (type == "toolcall_end") {
    const auto& tc = member(e, "toolCall");
    const std::string call = text_of(tc, "id");
    json::Value input = member(tc, "arguments");
    auto index = find_tool_item_by_id(items, call);
    // Pi's 0.74 line names the call only here: the item its start made takes the id and name.
    if (!index)
      if (auto started = blocks_.item(ci); started && *started < items.size())
        if (auto* tool = items[*started].as<item::Tool>(); tool && tool->id.empty() && !call.empty()) {
          tool->id = call;
          if (const auto& name = member(tc, "name"); name.is_string()) tool->name = name.get<std::string>();
          index = started;
        }
    if (index) {
      items[*index].as<item::Tool>()->input = std::move(input);
      host_.touch(*index);
    } else {
      const auto& name = member(tc, "name");
      host_.push_tool_item(call, name.is_string() ? name.get<std::string>() : "tool", std::move(input));
    }
  }
}

void PiProtocol::apply_message_end(const json::Value& event) {
  host_.set_thinking(false);
  blocks_.close();
  const auto& message = member(event, "message");
  if (auto rate = output_rate_.finish(count_of(pointer(message, {"usage", "output"})))) host_.set_output_rate(*rate);
  const auto& usage = member(message, "usage");
  if (!usage.is_null()) {
    if (const auto total = usage_total_tokens(usage); total > 0) host_.set_context_tokens(total);
    const auto& cost_v = pointer(usage, {"cost", "total"});
    host_.add_turn_cost(cost_v.is_number() ? cost_v.get<double>() : 0.0);
  }
  const std::string stop = text_of(message, "stopReason");
  if (stop == "aborted") {
    host_.push_notice("Interrupted.", false);
  } else if (stop == "error" && !host_.interrupt_requested()) {
    const auto& error = member(message, "errorMessage");
    host_.push_notice(error.is_string() ? error.get<std::string>() : "The model returned an error.", true);
  }
}

void PiProtocol::apply_tool_end(const json::Value& event) {
  Items& items = host_.items();
  const auto& error_v = member(event, "isError");
  const bool is_error = error_v.is_boolean() && error_v.get<bool>();
  const std::string text = value_text(pointer(event, {"result", "content"}));
  auto index = find_tool_item_by_id(items, text_of(event, "toolCallId"));
  if (!index) return;
  auto& tool = *items[*index].as<item::Tool>();
  apply_subagent_results(tool.subagent, &pointer(event, {"result", "details"}));
  tool.result = text;
  tool.state = is_error ? ToolState::Error : ToolState::Done;
  if (tool.subagent) tool.subagent->mark_finished();
  host_.touch(*index);
}

}  // namespace qc::pi
