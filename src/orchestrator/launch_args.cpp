#include "orchestrator/launch_args.h"

#include "orchestrator/unicode_space.h"

namespace qc::orchestrator {

std::vector<std::string> split_launch_args(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool started = false;
  char quote = 0;
  std::size_t pos = 0;
  auto take_char = [&](std::size_t from, std::size_t to) { word.append(text.substr(from, to - from)); };
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t c = next_char(text, pos);
    if (quote == 0) {
      if (is_unicode_space(c)) {
        if (started || !word.empty()) words.push_back(std::move(word));
        word.clear();
        started = false;
      } else if (c == '\'' || c == '"') {
        quote = static_cast<char>(c);
        started = true;
      } else if (c == '\\') {
        started = true;
        if (pos < text.size()) {
          const std::size_t from = pos;
          next_char(text, pos);
          take_char(from, pos);
        }
      } else {
        take_char(at, pos);
        started = true;
      }
    } else if (c == static_cast<char32_t>(quote)) {
      quote = 0;
    } else if (quote == '"' && c == '\\') {
      if (pos < text.size()) {
        const std::size_t from = pos;
        next_char(text, pos);
        take_char(from, pos);
      }
    } else {
      take_char(at, pos);
    }
  }
  if (started || !word.empty()) words.push_back(std::move(word));
  return words;
}

std::optional<std::uint64_t> parse_auto_compact_window(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != ',' && c != '_') digits.push_back(c);
  }
  std::string_view rest = digits;
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  if (value < 100000 || value > 1000000) return std::nullopt;
  return value;
}

}  // namespace qc::orchestrator
