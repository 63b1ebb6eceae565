#include "timeline/stream_reveal.h"

#include <algorithm>

#include "text/white_space.h"

namespace qc {
namespace {

// The marker repeated one or more whole times: "```", "``````".
bool only_marker(std::string_view t, char marker) {
  if (t.size() % 3 != 0) return false;
  for (char c : t)
    if (c != marker) return false;
  return true;
}

}  // namespace

std::size_t ParagraphReveal::advance(std::string_view text) {
  if (text.size() < std::max(scanned_, searched_)) reset();  // a text that was replaced starts over
  while (true) {
    const auto nl = text.find('\n', std::max(scanned_, searched_));
    if (nl == std::string_view::npos) {
      searched_ = text.size();
      break;
    }
    const std::size_t end = nl + 1;
    const std::string_view t = text::trim(text.substr(scanned_, nl - scanned_));
    scanned_ = end;
    if (t.size() < 3) {
      if (!fence_ && t.empty()) reveal_ = end;
      continue;
    }
    const bool backticks = t.substr(0, 3) == "```";
    const bool tildes = t.substr(0, 3) == "~~~";
    if (!backticks && !tildes) continue;
    const char marker = backticks ? '`' : '~';
    if (!fence_) {
      fence_ = marker;
    } else if (fence_ == marker && only_marker(t, marker)) {
      fence_ = 0;
      reveal_ = end;
    }
  }
  return reveal_;
}

}  // namespace qc
