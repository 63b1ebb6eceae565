#pragma once
// Hands a web address or a folder to the desktop's opener ("xdg-open" on PATH), which opens it
// in the user's browser or file manager. The opener is started detached: the program neither
// waits for it nor hears how it went, and no child is left behind to be reaped.

#include <optional>
#include <string>
#include <string_view>

namespace qc::process {

enum class OpenerStreams {
  Inherit,  // the opener writes where the program does
  Null,     // its standard input, output and error are the null device
};

// Starts the opener found in `path_value` (a PATH value; none: nothing is found) with `target`
// as its one argument. Answers whether it started. A target that is empty or begins with "-"
// (which the opener would read as an option) starts nothing.
bool open_on_desktop(const std::string& target, OpenerStreams streams, std::optional<std::string_view> path_value);

// The same with this process's PATH; nothing is reported either way.
void xdg_open(const std::string& target);
void xdg_open_silently(const std::string& target);

}  // namespace qc::process
