#include "agents/claude/claude_read_lines.h"

#include <simdjson.h>

namespace qc::claude {
namespace {

namespace dom = simdjson::dom;

// The member, when the value is an object that has it (the document holds no repeated key).
std::optional<dom::element> dom_member(const dom::element& v, std::string_view key) {
  dom::object object;
  if (v.get(object) != simdjson::SUCCESS) return std::nullopt;
  dom::element m;
  if (object.at_key(key).get(m) != simdjson::SUCCESS) return std::nullopt;
  return m;
}

std::optional<std::string_view> dom_text(const dom::element& v, std::string_view key) {
  auto m = dom_member(v, key);
  std::string_view s;
  if (!m || m->get(s) != simdjson::SUCCESS) return std::nullopt;
  return s;
}

bool dom_text_is(const dom::element& v, std::string_view key, std::string_view expected) {
  auto s = dom_text(v, key);
  return s && *s == expected;
}

std::optional<std::string> dom_session(const dom::element& root) {
  if (auto sid = dom_text(root, "session_id")) return std::string(*sid);
  return std::nullopt;
}

std::uint64_t dom_count_or_zero(const std::optional<dom::element>& v) {
  if (!v) return 0;
  if (v->type() == dom::element_type::UINT64) return std::uint64_t(*v);
  if (v->type() == dom::element_type::INT64 && std::int64_t(*v) >= 0) return std::uint64_t(std::int64_t(*v));
  return 0;
}

// A content block's text as the Value reader gives it: "[image]" for an image, a text block's text.
std::optional<std::string_view> dom_block_text(const dom::element& block) {
  auto type = dom_text(block, "type");
  if (!type) return std::nullopt;
  if (*type == "image") return std::string_view("[image]");
  if (*type == "text") return dom_text(block, "text");
  return std::nullopt;
}

// A tool's result as text: a string, or the texts of an array of blocks, one a line; none for any
// other value (read as a Value, which writes it out as JSON).
std::optional<std::string> dom_result_text(const std::optional<dom::element>& content) {
  if (!content) return std::string();
  std::string_view s;
  if (content->get(s) == simdjson::SUCCESS) return std::string(s);
  if (content->type() == dom::element_type::NULL_VALUE) return std::string();
  dom::array blocks;
  if (content->get(blocks) != simdjson::SUCCESS) return std::nullopt;
  std::string out;
  bool first = true;
  for (dom::element block : blocks) {
    auto piece = dom_block_text(block);
    if (!piece) continue;
    if (!first) out += '\n';
    out += *piece;
    first = false;
  }
  return out;
}

UserLine::Block interruption() {
  UserLine::Block block;
  block.interrupted = true;
  return block;
}

std::shared_ptr<agents::ReadLine> read_text_delta(const dom::element& root) {
  auto event = dom_member(root, "event");
  if (!event || !dom_text_is(*event, "type", "content_block_delta")) return nullptr;
  auto delta = dom_member(*event, "delta");
  if (!delta || !dom_text_is(*delta, "type", "text_delta")) return nullptr;
  auto line = std::make_shared<TextDeltaLine>();
  line->session_id = dom_session(root);
  line->block = dom_count_or_zero(dom_member(*event, "index"));
  line->text = std::string(dom_text(*delta, "text").value_or(std::string_view()));
  return line;
}

std::shared_ptr<agents::ReadLine> read_user(const dom::element& root) {
  auto line = std::make_shared<UserLine>();
  line->session_id = dom_session(root);
  auto message = dom_member(root, "message");
  auto content = message ? dom_member(*message, "content") : std::nullopt;
  if (!content) return line;
  std::string_view single;
  if (content->get(single) == simdjson::SUCCESS) {
    if (is_interruption_text(single)) line->blocks.push_back(interruption());
    return line;
  }
  dom::array blocks;
  if (content->get(blocks) != simdjson::SUCCESS) return line;
  for (dom::element block : blocks) {
    auto kind = dom_text(block, "type");
    if (!kind) continue;
    if (*kind == "text") {
      if (auto text = dom_text(block, "text"); text && is_interruption_text(*text))
        line->blocks.push_back(interruption());
    } else if (*kind == "tool_result") {
      auto text = dom_result_text(dom_member(block, "content"));
      if (!text) return nullptr;
      UserLine::Block result;
      result.tool_use_id = std::string(dom_text(block, "tool_use_id").value_or(std::string_view()));
      result.text = std::move(*text);
      bool error = false;
      if (auto flag = dom_member(block, "is_error"); flag && flag->get(error) != simdjson::SUCCESS) error = false;
      result.is_error = error;
      line->blocks.push_back(std::move(result));
    }
  }
  return line;
}

}  // namespace

bool is_interruption_text(std::string_view text) {
  return text.size() >= 20 && text.starts_with("[Request interrupted");
}

std::shared_ptr<agents::ReadLine> read_hot_line(const dom::element& root) {
  // A subagent's messages go to its parent call: read as Values.
  if (auto parent = dom_member(root, "parent_tool_use_id"); parent && parent->is_string()) return nullptr;
  auto type = dom_text(root, "type");
  if (!type) return nullptr;
  if (*type == "stream_event") return read_text_delta(root);
  if (*type == "user") return read_user(root);
  return nullptr;
}

}  // namespace qc::claude
