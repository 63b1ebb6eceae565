#include "ui/chat/transcript/work_groups.h"

#include <algorithm>

#include "json/json.h"
#include "text/white_space.h"
#include <QString>

namespace qc::transcript {

namespace {

const item::Tool* tool_at(const Items& items, std::size_t i) { return i < items.size() ? items[i].as<item::Tool>() : nullptr; }

bool belongs(const Items& items, std::size_t i) {
  const item::Tool* t = tool_at(items, i);
  if (!t) return false;
  if (t->name == "TodoWrite") return true;
  return !t->questions && t->name != "ExitPlanMode";
}

bool todo_or_task_event(const TimelineItem& item) {
  if (item.is<item::TaskEvent>()) return true;
  const item::Tool* t = item.as<item::Tool>();
  return t && t->name == "TodoWrite";
}

std::string lower_first(std::string text) {
  if (text.empty()) return text;
  std::size_t len = 1;
  while (len < text.size() && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) ++len;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(len)).toLower().toStdString() + text.substr(len);
}

std::string join_phrases(const std::vector<std::string>& phrases) {
  if (phrases.empty()) return {};
  if (phrases.size() == 1) return phrases[0];
  if (phrases.size() == 2) return phrases[0] + " and " + phrases[1];
  std::string head = phrases[0];
  for (std::size_t i = 1; i + 1 < phrases.size(); ++i) head += ", " + phrases[i];
  return head + ", and " + phrases.back();
}

}  // namespace

std::vector<std::size_t> group_tool_indices(const Items& items, std::size_t first, std::size_t last) {
  std::vector<std::size_t> out;
  for (std::size_t i = first; i <= last && i < items.size(); ++i) {
    const item::Tool* t = tool_at(items, i);
    if (t && !t->questions && t->name != "TodoWrite" && t->name != "ExitPlanMode") out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> work_group_span(const Items& items, std::size_t index) {
  if (index >= items.size()) return {};
  std::size_t first = index, last = index;
  while (first > 0 && belongs(items, first - 1)) --first;
  while (last + 1 < items.size() && belongs(items, last + 1)) ++last;
  return group_tool_indices(items, first, last);
}

std::optional<std::string> command_label(std::string_view command) {
  std::size_t at = 0;
  while (at < command.size()) {
    while (at < command.size() && text::is_white_space(static_cast<unsigned char>(command[at]))) ++at;
    if (at >= command.size()) break;
    std::size_t end = at;
    while (end < command.size() && !text::is_white_space(static_cast<unsigned char>(command[end]))) ++end;
    const std::string_view word = command.substr(at, end - at);
    at = end;
    if (word.find('=') != std::string_view::npos || word == "cd" || word == "env" || word == "sudo" ||
        word == "time")
      continue;
    const auto slash = word.rfind('/');
    return std::string(slash == std::string_view::npos ? word : word.substr(slash + 1));
  }
  return std::nullopt;
}

std::string work_group_phrase(ToolKind kind, std::size_t n) {
  const bool one = n == 1;
  const std::string count = std::to_string(n);
  switch (kind) {
    case ToolKind::Read: return "Read " + count + (one ? " file" : " files");
    case ToolKind::Edit: return "Changed " + count + (one ? " file" : " files");
    case ToolKind::Run: return "Ran " + count + (one ? " command" : " commands");
    case ToolKind::Web: return "Searched the web " + count + (one ? " time" : " times");
    case ToolKind::Search: return "Searched code " + count + (one ? " time" : " times");
    case ToolKind::Other: return "Used " + count + (one ? " tool" : " tools");
  }
  return {};
}

WorkGroupHeader work_group_header(const Items& items, const std::vector<std::size_t>& members, std::string_view folder,
                                  bool working) {
  WorkGroupHeader header;
  if (members.empty()) return header;
  for (std::size_t m : members)
    if (const item::Tool* t = tool_at(items, m); t && t->state == ToolState::Error) header.failed = true;

  header.live = working && std::all_of(items.begin() + static_cast<std::ptrdiff_t>(members.back() + 1), items.end(),
                                       todo_or_task_event);
  if (header.live) {
    std::size_t current = members.back();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      if (tool_at(items, *it)->state == ToolState::Running) {
        current = *it;
        break;
      }
    }
    const item::Tool& t = *tool_at(items, current);
    header.running = t.state == ToolState::Running;
    const ToolSummary summary = tool_summary(t.name, t.input, folder);
    header.icon = summary.icon;
    header.title = summary.text;
    if (t.name == "Bash") {
      if (auto command = first_string_field(t.input, {"command"})) {
        if (auto label = command_label(*command)) {
          const char* verb = header.running ? "Running " : t.state == ToolState::Error ? "Failed " : "Ran ";
          header.title = verb + *label;
        }
      }
    }
    return header;
  }

  // Counted: kinds in order of first appearance, then by rank (stable).
  std::vector<ToolKind> kinds;
  for (std::size_t m : members) {
    const item::Tool& t = *tool_at(items, m);
    kinds.push_back(tool_summary(t.name, t.input, folder).kind);
  }
  std::vector<std::pair<ToolKind, std::size_t>> counts;
  for (ToolKind k : kinds) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == k; });
    if (it == counts.end()) {
      counts.emplace_back(k, 1);
    } else {
      ++it->second;
    }
  }
  auto count_of = [&](ToolKind k) {
    return std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == k; })->second;
  };
  ToolKind dominant = kinds.front();
  for (ToolKind k : kinds) {
    if (tool_kind_rank(k) < tool_kind_rank(dominant) ||
        (tool_kind_rank(k) == tool_kind_rank(dominant) && count_of(k) > count_of(dominant)))
      dominant = k;
  }
  header.icon = std::string(tool_kind_icon(dominant));
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return tool_kind_rank(a.first) < tool_kind_rank(b.first); });
  std::vector<std::string> phrases;
  for (std::size_t i = 0; i < counts.size() && i < 2; ++i) phrases.push_back(work_group_phrase(counts[i].first, counts[i].second));
  if (counts.size() > 2) {
    std::size_t rest = 0;
    for (std::size_t i = 2; i < counts.size(); ++i) rest += counts[i].second;
    phrases.push_back("Performed " + std::to_string(rest) + (rest == 1 ? " other action" : " other actions"));
  }
  for (std::size_t i = 1; i < phrases.size(); ++i) phrases[i] = lower_first(std::move(phrases[i]));
  header.title = join_phrases(phrases);
  return header;
}

}  // namespace qc::transcript
