#include "core/reasoning_choice.h"

namespace qc {
namespace {

// The variants that are no level; a level choice is named and shown as its level.
struct VariantRow {
  ReasoningChoice value;
  std::string_view wire;
  std::string_view label;
};

constexpr VariantRow kVariants[] = {
    {ReasoningChoice::default_choice(), "default", "Default"},
    {ReasoningChoice::ultracode(), "ultracode", "Ultracode"},
    {ReasoningChoice::ultrathink(), "ultrathink", "Ultrathink"},
};

const VariantRow* variant_row(const ReasoningChoice& choice) {
  for (const VariantRow& row : kVariants)
    if (row.value == choice) return &row;
  return nullptr;
}

}  // namespace

std::string_view wire_name(const ReasoningChoice& choice) {
  if (choice.is_level()) return wire_name(choice.level);
  const VariantRow* row = variant_row(choice);
  return row ? row->wire : std::string_view();
}

std::string_view label(const ReasoningChoice& choice) {
  if (choice.is_level()) return label(choice.level);
  const VariantRow* row = variant_row(choice);
  return row ? row->label : std::string_view();
}

std::optional<ReasoningChoice> parse_reasoning_choice(std::string_view text) {
  for (const VariantRow& row : kVariants)
    if (row.wire == text) return row.value;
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
