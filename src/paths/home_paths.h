#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qc {

// A file-system path (bytes) as display text with the home folder written "~":
// "/home/u/docs/" gives "~/docs". Invalid UTF-8 shows as U+FFFD. Reads HOME at each
// call; an unset or empty HOME leaves the path as it is.
std::string tilde_path(std::string_view path);

// A typed path with a leading "~/" or a lone "~" replaced by the home folder.
// Reads HOME at each call; an unset or empty HOME leaves the text as it is.
std::string expand_home(std::string_view text);

// The same, with the home folder given (an agent's environment rather than ours);
// none or empty leaves the text as it is.
std::string expand_home(std::string_view text, std::optional<std::string_view> home);

}  // namespace qc
