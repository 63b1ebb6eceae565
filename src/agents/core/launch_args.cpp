#include "agents/core/launch_args.h"

#include "agents/core/unicode_space.h"
#include "text/white_space.h"

namespace qc::agents {

std::vector<std::string> split_launch_args(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool started = false;
  char quote = 0;
  std::size_t pos = 0;
  auto take_char = [&](std::size_t from, std::size_t to) { word.append(text.substr(from, to - from)); };
  // The character after a backslash, taken as it is (a backslash at the very end takes nothing).
  auto take_escaped = [&] {
    if (pos >= text.size()) return;
    const std::size_t from = pos;
    next_char(text, pos);
    take_char(from, pos);
  };
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t c = next_char(text, pos);
    if (quote == 0) {
      if (qc::text::is_white_space(c)) {
        if (started || !word.empty()) words.push_back(std::move(word));
        word.clear();
        started = false;
      } else if (c == '\'' || c == '"') {
        quote = static_cast<char>(c);
        started = true;
      } else if (c == '\\') {
        started = true;
        take_escaped();
      } else {
        take_char(at, pos);
        started = true;
      }
    } else if (c == static_cast<char32_t>(quote)) {
      quote = 0;
    } else if (quote == '"' && c == '\\') {
      take_escaped();
    } else {
      take_char(at, pos);
    }
  }
  if (started || !word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace qc::agents
