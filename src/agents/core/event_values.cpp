#include "agents/core/event_values.h"

namespace qc {
namespace {

std::optional<std::uint64_t> whole_non_negative(const json::Value& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

std::optional<std::uint64_t> context_window_of(const json::Value& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find("contextWindow");
  if (it == entry.end()) return std::nullopt;
  return whole_non_negative(*it);
}

}  // namespace

std::optional<std::string> content_block_text(const json::Value& block) {
  if (!block.is_object()) return std::nullopt;
  auto type = block.find("type");
  if (type == block.end() || !type->is_string()) return std::nullopt;
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "image") return std::string("[image]");
  if (name == "text") {
    auto text = block.find("text");
    if (text != block.end() && text->is_string()) return text->get<std::string>();
  }
  return std::nullopt;
}

std::string value_text(const json::Value& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    bool first = true;
    for (const auto& block : value) {
      auto text = content_block_text(block);
      if (!text) continue;
      if (!first) out += '\n';
      out += *text;
      first = false;
    }
    return out;
  }
  return json::write_compact(value);
}

std::string take_value_text(json::Value& value) {
  if (value.is_string()) return std::move(value.get_ref<std::string&>());
  if (!value.is_array()) return value_text(value);
  std::string out;
  bool first = true;
  for (auto& block : value) {
    if (!block.is_object()) continue;
    auto type = block.find("type");
    if (type == block.end() || !type->is_string()) continue;
    auto text = block.find("text");
    if (type->get_ref<const std::string&>() == "text" && text != block.end() && text->is_string()) {
      if (first) {
        out = std::move(text->get_ref<std::string&>());
      } else {
        out += '\n';
        out += text->get_ref<const std::string&>();
      }
      first = false;
      continue;
    }
    auto piece = content_block_text(block);
    if (!piece) continue;
    if (!first) out += '\n';
    out += *piece;
    first = false;
  }
  return out;
}

void finish_tool_input(json::Value& input, std::string& streamed_input) {
  if (!input.is_null()) return;
  // Agents may repeat a key; the later value wins, as in their own parsers.
  auto parsed = json::read(streamed_input, json::ReadOptions{json::Duplicates::last_wins});
  if (!parsed) return;
  input = std::move(*parsed.value);
  streamed_input.clear();
}

std::optional<std::uint64_t> context_window_from_model_usage(const json::Value& model_usage,
                                                             const std::optional<std::string>& active_model) {
  if (!model_usage.is_object()) return std::nullopt;
  if (active_model) {
    auto it = model_usage.find(*active_model);
    if (it != model_usage.end())
      if (auto window = context_window_of(*it)) return window;
  }
  for (const auto& [name, entry] : model_usage.items())
    if (auto window = context_window_of(entry)) return window;
  return std::nullopt;
}

}  // namespace qc
