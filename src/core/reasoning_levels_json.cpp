#include "core/reasoning_levels_json.h"

namespace qc {

std::vector<ReasoningLevel> parse_reasoning_levels(const json::Value& value) {
  std::vector<ReasoningLevel> levels;
  if (!value.is_array()) return levels;
  for (const auto& element : value) {
    if (!element.is_string()) continue;
    if (auto level = parse_reasoning_level(element.get_ref<const std::string&>())) levels.push_back(*level);
  }
  return levels;
}

}  // namespace qc
