#pragma once
// A thinking-effort level, ordered from least to most effort.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/enum_table.h"

namespace qc {

enum class ReasoningLevel : std::uint8_t { Off, Minimal, Low, Medium, High, Xhigh, Max };

template <>
struct EnumTable<ReasoningLevel> {
  static constexpr EnumRow<ReasoningLevel> rows[] = {
      {ReasoningLevel::Off, "off", "Off"},    {ReasoningLevel::Minimal, "minimal", "Minimal"},
      {ReasoningLevel::Low, "low", "Low"},    {ReasoningLevel::Medium, "medium", "Medium"},
      {ReasoningLevel::High, "high", "High"}, {ReasoningLevel::Xhigh, "xhigh", "Extra High"},
      {ReasoningLevel::Max, "max", "Max"},
  };
};

inline constexpr auto kAllReasoningLevels = enum_values<ReasoningLevel>();

// Whole-text, case-sensitive match with the seven level names; "default" is no level.
constexpr std::optional<ReasoningLevel> parse_reasoning_level(std::string_view text) {
  return enum_from_text<ReasoningLevel>(text);
}

}  // namespace qc
