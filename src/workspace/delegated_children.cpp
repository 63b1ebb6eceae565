#include "workspace/delegated_children.h"

#include "session/session.h"

namespace qc {

namespace {

bool is_blank(std::string_view s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

// The first `n` code points of UTF-8 text.
std::string first_code_points(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < s.size() && count < n; ++count) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(s.substr(0, i));
}

}  // namespace

std::optional<std::string> child_summary(const Items& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const auto* assistant = it->as<item::Assistant>();
    if (!assistant || is_blank(assistant->text.view())) continue;
    std::string_view rest = assistant->text;
    while (!rest.empty()) {
      const auto end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!is_blank(line)) return first_code_points(trimmed(line), 200);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

SubagentMember describe_child(const Session& child, std::optional<int> status_code) {
  SubagentMember member;
  member.id = child.id;
  member.label = child.title;
  const int code = status_code.value_or(0);
  member.status = code <= 1 ? "running" : code == 2 ? "completed" : code == 3 ? "failed" : "stopped";
  member.started = child.created;
  if (member.status != "running") member.finished = child.updated;
  member.summary = child_summary(child.items);
  member.tokens = child.context_tokens;
  return member;
}

}  // namespace qc
