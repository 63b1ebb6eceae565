#include "core/reasoning_choice.h"

namespace qc {

std::string_view wire_name(const ReasoningChoice& choice) {
  switch (choice.kind) {
    case ReasoningChoice::Kind::Default: return "default";
    case ReasoningChoice::Kind::Level: return wire_name(choice.level);
    case ReasoningChoice::Kind::Ultracode: return "ultracode";
    case ReasoningChoice::Kind::Ultrathink: return "ultrathink";
  }
  return "default";
}

std::string_view label(const ReasoningChoice& choice) {
  switch (choice.kind) {
    case ReasoningChoice::Kind::Default: return "Default";
    case ReasoningChoice::Kind::Level: return label(choice.level);
    case ReasoningChoice::Kind::Ultracode: return "Ultracode";
    case ReasoningChoice::Kind::Ultrathink: return "Ultrathink";
  }
  return "Default";
}

std::optional<ReasoningChoice> parse_reasoning_choice(std::string_view text) {
  if (text == "default") return ReasoningChoice::default_choice();
  if (text == "ultracode") return ReasoningChoice::ultracode();
  if (text == "ultrathink") return ReasoningChoice::ultrathink();
  if (auto level = parse_reasoning_level(text)) return ReasoningChoice::of_level(*level);
  return std::nullopt;
}

std::optional<ReasoningLevel> effort_level(const ReasoningChoice& choice) {
  switch (choice.kind) {
    case ReasoningChoice::Kind::Level: return choice.level;
    case ReasoningChoice::Kind::Ultracode: return ReasoningLevel::Xhigh;
    default: return std::nullopt;
  }
}

}  // namespace qc
