#pragma once
// A provider instance's launch-arguments text as program arguments.

#include <string>
#include <string_view>
#include <vector>

namespace qc::agents {

// The words of a launch-arguments text, split like a shell command line: white space separates
// words, single and double quotes group them, a backslash takes the next character literally
// (inside double quotes too, not inside single quotes). Nothing is expanded.
std::vector<std::string> split_launch_args(std::string_view text);

}  // namespace qc::agents
