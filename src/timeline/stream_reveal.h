#pragma once
// How much of a streamed assistant reply is shown while it arrives. Under "paragraphs" the
// text shows up to the end of the last finished paragraph or code block. The scan remembers
// where it stopped, so each delta costs only its own length.

#include <cstddef>
#include <string_view>

namespace qc {

class ParagraphReveal {
 public:
  // The reveal position for `text`, which is the text seen by the last call with more appended
  // (or any text after reset()). Only complete lines are looked at.
  std::size_t advance(std::string_view text);
  std::size_t position() const { return reveal_; }
  void reset() { *this = ParagraphReveal(); }

 private:
  std::size_t scanned_ = 0;  // start of the first line not yet looked at
  // How far the search for that line's end went: a line that never ends is searched once, not
  // again from its start with every delta.
  std::size_t searched_ = 0;
  std::size_t reveal_ = 0;
  char fence_ = 0;  // '`' or '~' while a code fence is open
};

}  // namespace qc
