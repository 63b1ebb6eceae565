#include "agents/core/launch_contribution.h"

#include <algorithm>

namespace qc::agents {

std::vector<std::string> launch_tool_groups(const std::vector<LaunchContribution>& contributions,
                                            const LaunchFacts& facts) {
  std::vector<std::string> groups;
  for (const auto& contribution : contributions) {
    if (!contribution.tool_group) continue;
    auto group = contribution.tool_group(facts);
    if (group && std::find(groups.begin(), groups.end(), *group) == groups.end()) groups.push_back(std::move(*group));
  }
  return groups;
}

std::optional<std::string> joined_paragraphs(const std::vector<LaunchAddition>& additions) {
  std::optional<std::string> text;
  for (const auto& addition : additions) {
    if (!addition.paragraph || addition.paragraph->empty()) continue;
    if (text)
      *text += "\n\n";
    else
      text.emplace();
    *text += *addition.paragraph;
  }
  return text;
}

}  // namespace qc::agents
