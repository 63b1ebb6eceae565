#include "agents/jcode/swarm_summary.h"

#include "text/text_cut.h"

namespace qc {

std::optional<std::string> assistant_summary_line(const json::Value& message) {
  if (!message.is_object()) return std::nullopt;
  auto role = message.find("role");
  if (role == message.end() || !role->is_string() || role->get_ref<const std::string&>() != "assistant")
    return std::nullopt;
  auto content = message.find("content");
  if (content == message.end() || !content->is_string()) return std::nullopt;
  std::string_view line = text::first_nonblank_line(content->get_ref<const std::string&>());
  if (line.empty()) return std::nullopt;
  return std::string(text::cut_chars(line, 200));
}

std::optional<std::string> latest_assistant_summary(const json::Value& messages) {
  if (!messages.is_array()) return std::nullopt;
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (auto line = assistant_summary_line(*it)) return line;
  return std::nullopt;
}

}  // namespace qc
