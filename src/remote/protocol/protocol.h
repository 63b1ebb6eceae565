#pragma once
// The link's constants shared by both ends.

#include <cstdint>

namespace qc::remote {

// Sent in `hello` and `welcome`; a host refuses a hello with another number.
inline constexpr std::uint32_t kProtocol = 1;

}  // namespace qc::remote
