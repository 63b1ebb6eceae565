#include "workspace/notices.h"

#include <cmath>
#include <numbers>

namespace qc {

toolkit::Toast toast_with_detail(std::string_view heading, std::string_view detail) {
  toolkit::Toast t;
  t.kind = QStringLiteral("error");
  t.title = QString::fromUtf8(heading.data(), qsizetype(heading.size()));
  t.message = QString::fromUtf8(detail.data(), qsizetype(detail.size()));
  return t;
}

std::optional<std::string> terminal_chat_reference(std::string_view terminal_title, std::string_view selection,
                                                   std::size_t first_line, std::size_t last_line) {
  std::string text;
  for (std::size_t i = 0; i < selection.size(); ++i) {
    if (selection[i] == '\r' && i + 1 < selection.size() && selection[i + 1] == '\n') continue;
    text += selection[i];
  }
  const auto begin = text.find_first_not_of('\n');
  if (begin == std::string::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of('\n') - begin + 1);
  const std::string lines = first_line == last_line
                                ? "line " + std::to_string(first_line)
                                : "lines " + std::to_string(first_line) + "-" + std::to_string(last_line);
  return std::string(terminal_title) + " " + lines + ":\n```\n" + text + "\n```\n";
}

float pulse_between(float minimum, float span, float t) {
  const float s = std::sin(2.0f * std::numbers::pi_v<float> * t);
  return minimum + span * ((s + s * s * s) / 2.0f + 1.0f) / 2.0f;
}

float pulse_squared(float t) {
  const float s = std::sin(2.0f * std::numbers::pi_v<float> * t);
  return s * s;
}

}  // namespace qc
