// Claude Rido's replies: the streamed events of a message, the final assistant and user
// messages with their tool calls and results, and a subagent's messages on its parent call.

#include "agents/claude/claude_protocol.h"
#include "agents/claude/claude_read_lines.h"

#include "agents/core/event_values.h"
#include "agents/core/json_access.h"
#include "agents/core/subagent_progress_reader.h"
#include "text/white_space.h"

namespace qc::claude {

using namespace agent_json;

namespace {

std::string name_or(const json::Value& v, const char* key, const char* fallback) {
  const auto& m = member(v, key);
  return m.is_string() ? m.get<std::string>() : std::string(fallback);
}

}  // namespace

void ClaudeProtocol::apply_stream_event(const json::Value& event) {
  Items& items = host_.items();
  const std::uint64_t ci = count_of(member(event, "index")).value_or(0);
  const std::string type = text_of(event, "type");
  if (type == "message_start") {
    const auto& mid = pointer(event, {"message", "id"});
    if (mid.is_string()) streamed_messages_.insert(mid.get<std::string>());
    blocks_.open();
    output_rate_.reset();
  } else if (type == "message_delta") {
    if (auto n = count_of(pointer(event, {"usage", "output_tokens"}))) output_rate_.count(*n);
  } else if (type == "message_stop") {
    host_.set_thinking(false);
    blocks_.close();
    if (auto rate = output_rate_.finish(std::nullopt)) host_.set_output_rate(*rate);
  } else if (type == "content_block_start") {
    const auto& block = member(event, "content_block");
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      const std::size_t index = host_.push_assistant_item(text_of(block, "text"));
      if (blocks_.is_open()) blocks_.set(ci, index);
    } else if (kind == "tool_use") {
      const std::size_t index =
          host_.push_tool_item(text_of(block, "id"), name_or(block, "name", "Tool"), member(block, "input"));
      if (blocks_.is_open()) blocks_.set(ci, index);
    } else if (kind == "thinking" || kind == "redacted_thinking") {
      host_.set_thinking(true);
    }
  } else if (type == "content_block_delta") {
    const auto& delta = member(event, "delta");
    const std::string kind = text_of(delta, "type");
    if (kind == "text_delta") {
      apply_text_delta(ci, text_of(delta, "text"));
      return;
    }
    output_rate_.delta();
    auto index = blocks_.item(ci);
    if (!index || *index >= items.size()) return;
    if (kind == "input_json_delta") {
      if (auto* tool = items[*index].as<item::Tool>()) {
        tool->partial_input += text_of(delta, "partial_json");
        host_.touch(*index);
      }
    }
  } else if (type == "content_block_stop") {
    host_.set_thinking(false);
    auto index = blocks_.item(ci);
    if (!index || *index >= items.size()) return;
    host_.reveal_item_text(*index);
    if (auto* tool = items[*index].as<item::Tool>()) {
      auto parsed = json::read(tool->partial_input, json::ReadOptions{json::Duplicates::last_wins});
      if (parsed) tool->input = std::move(*parsed.value);
      host_.touch(*index);
    }
  }
}

void ClaudeProtocol::apply_text_delta(std::uint64_t block, std::string_view text) {
  output_rate_.delta();
  auto index = blocks_.item(block);
  if (!index || *index >= host_.items().size()) return;
  host_.append_assistant_delta(*index, text);
}

void ClaudeProtocol::apply_usage(const json::Value& message) {
  const auto& usage = member(message, "usage");
  if (usage.is_null()) return;
  std::uint64_t total = 0;
  for (const char* key : {"input_tokens", "cache_creation_input_tokens", "cache_read_input_tokens", "output_tokens"})
    total += count_of(member(usage, key)).value_or(0);
  if (total > 0) host_.set_context_tokens(total);
}

void ClaudeProtocol::apply_assistant_message(const json::Value& message) {
  Items& items = host_.items();
  const auto& mid = member(message, "id");
  const bool streamed = mid.is_string() && streamed_messages_.count(mid.get_ref<const std::string&>()) != 0;
  const auto& content = member(message, "content");
  if (!content.is_array()) return;
  for (const auto& block : content) {
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      if (streamed) continue;
      std::string text = text_of(block, "text");
      if (!text::is_blank(text)) host_.push_assistant_item(std::move(text));
    } else if (kind == "tool_use") {
      const std::string call = text_of(block, "id");
      if (auto i = find_tool_item_by_id(items, call)) {
        items[*i].as<item::Tool>()->input = member(block, "input");
        host_.touch(*i);
      } else {
        host_.push_tool_item(call, name_or(block, "name", "Tool"), member(block, "input"));
      }
    }
  }
}

void ClaudeProtocol::apply_subagent_assistant_message(const std::string& parent, const json::Value& message) {
  Items& items = host_.items();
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
  host_.touch(*i);
}

void ClaudeProtocol::apply_user_message(json::Value& message) {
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
  Items& items = host_.items();
  for (auto& block : *blocks) {
    const std::string kind = text_of(block, "type");
    if (kind == "text") {
      const auto& text = member(block, "text");
      if (text.is_string() && is_interruption_text(text.get_ref<const std::string&>()))
        host_.push_notice("Interrupted.", false);
    } else if (kind == "tool_result") {
      const bool is_error = bool_of(member(block, "is_error")).value_or(false);
      const std::string id = text_of(block, "tool_use_id");
      if (!find_tool_item_by_id(items, id)) continue;
      auto result = block.is_object() ? block.find("content") : block.end();
      apply_tool_result(id, is_error, result != block.end() ? take_value_text(*result) : std::string());
    }
  }
}

void ClaudeProtocol::apply_tool_result(const std::string& tool_use_id, bool is_error, std::string text) {
  Items& items = host_.items();
  auto i = find_tool_item_by_id(items, tool_use_id);
  if (!i) return;
  auto& tool = *items[*i].as<item::Tool>();
  tool.result = std::move(text);
  tool.state = is_error ? ToolState::Error : ToolState::Done;
  if ((is_error || !tool.background) && tool.subagent) tool.subagent->mark_finished();
  if (tool.permission && tool.permission->permission == PermissionState::Pending)
    tool.permission->permission = PermissionState::Cancelled;
  host_.touch(*i);
}

void ClaudeProtocol::apply_read_line(agents::ReadLine& line) {
  if (auto* delta = dynamic_cast<TextDeltaLine*>(&line)) {
    if (delta->session_id) host_.set_resume_id(*delta->session_id);
    apply_text_delta(delta->block, delta->text);
  } else if (auto* user = dynamic_cast<UserLine*>(&line)) {
    if (user->session_id) host_.set_resume_id(*user->session_id);
    for (auto& block : user->blocks) {
      if (block.interrupted)
        host_.push_notice("Interrupted.", false);
      else
        apply_tool_result(block.tool_use_id, block.is_error, std::move(block.text));
    }
  }
}

}  // namespace qc::claude
