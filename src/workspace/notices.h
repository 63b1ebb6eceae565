#pragma once
// The shared forms of the workspace's small notices: the error toast with a heading and a
// detail, the chat reference made from a terminal selection, and the easings of the repeating
// animations.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/toast_model.h"

namespace qc {

// An error toast titled by the heading, with the detail as its message.
toolkit::Toast toast_with_detail(std::string_view heading, std::string_view detail);

// Headings and details of the shared notices.
inline constexpr std::string_view kRegenerateTitleFailed = "Failed to regenerate thread title";
inline constexpr std::string_view kRegenerateTitlesFailed = "Failed to regenerate thread titles";
inline constexpr std::string_view kPickTextModel = "Pick a text generation model under Settings \u2192 General first.";
inline constexpr std::string_view kPathUnavailable = "Path unavailable";
inline constexpr std::string_view kNoPathToCopy = "This thread does not have a workspace path to copy.";

// "Terminal 1 line 12:\n```\n<text>\n```\n" ("lines 3-7" over several lines): CR LF made LF, line
// feeds at both ends dropped; none when nothing is left.
std::optional<std::string> terminal_chat_reference(std::string_view terminal_title, std::string_view selection,
                                                   std::size_t first_line, std::size_t last_line);

// m + d * ((s + s^3) / 2 + 1) / 2 with s = sin(2 pi t): m + d/2 at 0, m + d at 0.25, m at 0.75.
float pulse_between(float minimum, float span, float t);
// sin(2 pi t)^2.
float pulse_squared(float t);

}  // namespace qc
