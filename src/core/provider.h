#pragma once
// The kind of agent program behind a provider instance.

#include <array>
#include <optional>
#include <string_view>

// The settings store declares the enumeration itself (provider instances carry it).
#include "core/settings_enums.h"

namespace qc {

inline constexpr std::array<Provider, 3> kAllProviders{Provider::Claude, Provider::Pi, Provider::Jcode};

std::string_view wire_name(Provider provider);
std::string_view label(Provider provider);
// Whole-text, case-sensitive match with the wire names.
std::optional<Provider> parse_provider(std::string_view text);

}  // namespace qc
