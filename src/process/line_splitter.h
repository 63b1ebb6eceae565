#pragma once
// Cuts a byte stream into lines of any length. A line ends at a line feed; one carriage return
// before it is dropped with it. Bytes that are not UTF-8 are replaced by U+FFFD.

#include <cstddef>
#include <functional>
#include <string>

namespace qc::process {

class LineSplitter {
 public:
  // Returns false to stop: the rest of the input is then ignored.
  using LineFn = std::function<bool(std::string&& line)>;

  explicit LineSplitter(LineFn on_line) : on_line_(std::move(on_line)) {}

  // Feeds a chunk; false once a callback asked to stop.
  bool feed(const char* data, std::size_t size);
  // Ends the input: a last line without a line feed is still delivered when not empty.
  bool finish();

 private:
  bool deliver(std::string&& line);

  LineFn on_line_;
  std::string pending_;
  bool stopped_ = false;
};

}  // namespace qc::process
