#pragma once
// The reading end of an agent program's stdout, one line at a time.

#include <optional>
#include <string>

namespace qc::jcode {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line feed; none at end of input or on a read error.
  virtual std::optional<std::string> read_line() = 0;
};

}  // namespace qc::jcode
