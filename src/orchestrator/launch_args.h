#pragma once
// Readers of a provider instance's typed text fields.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::orchestrator {

// The words of a launch-arguments text, split like a shell command line: white space separates
// words, single and double quotes group them, a backslash takes the next character literally
// (inside double quotes too, not inside single quotes). Nothing is expanded.
std::vector<std::string> split_launch_args(std::string_view text);

// The auto-compact window: spaces, commas and underscores dropped, an optional "+", digits only,
// accepted from 100000 to 1000000.
std::optional<std::uint64_t> parse_auto_compact_window(std::string_view text);

}  // namespace qc::orchestrator
