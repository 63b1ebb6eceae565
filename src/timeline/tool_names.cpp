#include "timeline/tool_names.h"

#include <array>

namespace qc {

std::string_view bare_tool_name(std::string_view name) {
  constexpr std::array<std::string_view, 2> kPrefixes = {"mcp__quorline-code__", "mcp__quorline_code__"};
  for (auto prefix : kPrefixes)
    if (name.starts_with(prefix)) return name.substr(prefix.size());
  return name;
}

}  // namespace qc
