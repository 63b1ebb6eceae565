#include "workspace/confirm_prompts.h"

#include <vector>

#include "text/white_space.h"

namespace qc {

namespace {

std::vector<std::string_view> prompt_lines(std::string_view t) {
  std::vector<std::string_view> lines;
  while (!t.empty()) {
    const auto nl = t.find('\n');
    std::string_view line = t.substr(0, nl);
    if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    t.remove_prefix(nl + 1);
  }
  return lines;
}

std::optional<std::string> non_empty(std::string_view text) {
  text = text::trim(text);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

ConfirmMessage confirm_message(std::string_view prompt) {
  const std::string_view t = text::trim(prompt);
  const auto lines = prompt_lines(t);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view title = text::trim(lines[i]);
    if (!title.ends_with('?')) continue;
    std::string rest;
    bool first = true;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      if (j == i) continue;
      if (!first) rest += '\n';
      rest += lines[j];
      first = false;
    }
    return {std::string(title), non_empty(rest)};
  }
  if (const auto q = t.find('?'); q != std::string_view::npos) {
    return {std::string(text::trim(t.substr(0, q + 1))), non_empty(t.substr(q + 1))};
  }
  return {"Confirm action", t.empty() ? std::string("This action requires your confirmation.") : std::string(t)};
}

std::string archive_selection_prompt(std::size_t count) {
  return "Archive " + std::to_string(count) + " thread" + (count == 1 ? "" : "s") + "?";
}

std::string archive_thread_prompt(std::string_view title) { return "Archive thread \"" + std::string(title) + "\"?"; }

std::string unpin_thread_prompt(std::string_view title) {
  return "Unpin thread \"" + std::string(title) + "\"?\nThis will move the thread out of your pinned section.";
}

std::string delete_threads_prompt(std::size_t count, std::string_view first_title) {
  if (count == 1) {
    return "Delete thread \"" + std::string(first_title) +
           "\"?\nThis permanently clears conversation history for this thread.";
  }
  return "Delete " + std::to_string(count) +
         " threads?\nThis permanently clears conversation history for these threads.";
}

}  // namespace qc
