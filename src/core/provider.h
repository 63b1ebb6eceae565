#pragma once
// The kind of agent program behind a provider instance.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/enum_table.h"

namespace qc {

enum class Provider : std::uint8_t { Claude, Pi, Jcode };

template <>
struct EnumTable<Provider> {
  static constexpr EnumRow<Provider> rows[] = {
      {Provider::Claude, "claude", "Claude"},
      {Provider::Pi, "pi", "Pi"},
      {Provider::Jcode, "jcode", "jcode"},
  };
};

inline constexpr auto kAllProviders = enum_values<Provider>();

// Whole-text, case-sensitive match with the wire names.
constexpr std::optional<Provider> parse_provider(std::string_view text) { return enum_from_text<Provider>(text); }

}  // namespace qc
