#pragma once
// Turning what the user typed into a link address: the address rule with its default port, and
// the pairing code the connections page copies (address "/" key).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::remote {

inline constexpr std::uint16_t kDefaultLinkPort = 47823;

// The trimmed text, with ":47823" appended unless it already ends in a port.
std::string normalize_link_address(std::string_view text);

struct PairingInput {
  std::string address;
  std::optional<std::string> key;
};

// Never fails: whether the address and key suffice is the caller's decision.
PairingInput parse_pairing_input(std::string_view text);

}  // namespace qc::remote
