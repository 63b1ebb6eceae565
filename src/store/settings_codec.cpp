#include "store/settings_codec.h"

namespace qc::settings_codec {

void append_indented(std::string& out, const Value& value, int depth) {
  const std::string text = json::write_indented(value);
  const std::string shift(static_cast<std::size_t>(depth) * 2, ' ');
  out.reserve(out.size() + text.size());
  // Strings never hold a raw line feed (it is escaped), so every one is a line break.
  for (char c : text) {
    out += c;
    if (c == '\n') out += shift;
  }
}

}  // namespace qc::settings_codec
