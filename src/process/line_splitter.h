#pragma once
// Cuts a byte stream into lines. A line ends at a line feed; one carriage return before it is
// dropped with it. Bytes that are not UTF-8 are replaced by U+FFFD. Lines may be of any length
// unless a limit is set: a longer line is then skipped whole and only its length reported.

#include <cstddef>
#include <functional>
#include <string>

namespace qc::process {

class LineSplitter {
 public:
  // Each line delivered has at least this much room after it in its string (its capacity), so
  // a reader that looks ahead a little (the JSON reader) can read it in place.
  static constexpr std::size_t kLineSlack = 64;

  // Returns false to stop: the rest of the input is then ignored.
  using LineFn = std::function<bool(std::string&& line)>;

  // Told the length of a line longer than the limit, which is left out; false to stop.
  using OverlongFn = std::function<bool(std::size_t bytes)>;

  explicit LineSplitter(LineFn on_line) : on_line_(std::move(on_line)) {}
  LineSplitter(LineFn on_line, std::size_t max_line, OverlongFn on_overlong)
      : on_line_(std::move(on_line)), on_overlong_(std::move(on_overlong)), max_line_(max_line) {}

  // Feeds a chunk; false once a callback asked to stop.
  bool feed(const char* data, std::size_t size);
  // Ends the input: a last line without a line feed is still delivered when not empty.
  bool finish();

 private:
  bool deliver(std::string&& line);
  bool end_overlong();

  LineFn on_line_;
  OverlongFn on_overlong_;
  std::size_t max_line_ = static_cast<std::size_t>(-1);
  std::string pending_;
  bool skipping_ = false;    // inside a line over the limit
  std::size_t skipped_ = 0;  // its bytes so far
  bool stopped_ = false;
};

}  // namespace qc::process
