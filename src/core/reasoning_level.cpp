#include "core/reasoning_level.h"

namespace qc {

std::string_view wire_name(ReasoningLevel level) {
  switch (level) {
    case ReasoningLevel::Off: return "off";
    case ReasoningLevel::Minimal: return "minimal";
    case ReasoningLevel::Low: return "low";
    case ReasoningLevel::Medium: return "medium";
    case ReasoningLevel::High: return "high";
    case ReasoningLevel::Xhigh: return "xhigh";
    case ReasoningLevel::Max: return "max";
  }
  return "off";
}

std::string_view label(ReasoningLevel level) {
  switch (level) {
    case ReasoningLevel::Off: return "Off";
    case ReasoningLevel::Minimal: return "Minimal";
    case ReasoningLevel::Low: return "Low";
    case ReasoningLevel::Medium: return "Medium";
    case ReasoningLevel::High: return "High";
    case ReasoningLevel::Xhigh: return "Extra High";
    case ReasoningLevel::Max: return "Max";
  }
  return "Off";
}

std::optional<ReasoningLevel> parse_reasoning_level(std::string_view text) {
  for (ReasoningLevel l : kAllReasoningLevels)
    if (wire_name(l) == text) return l;
  return std::nullopt;
}

}  // namespace qc
