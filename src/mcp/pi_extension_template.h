#pragma once
// Internal: the template text of the Pi extension, with its three placeholders.

#include <string_view>

namespace qc::mcp::detail {

extern const std::string_view kPiExtensionTemplate;

}  // namespace qc::mcp::detail
