#include "ui/chat/composer/history_recall.h"

#include "text/white_space.h"

namespace qc::chat {

std::vector<std::string> history_entries(const Items& items) {
  std::vector<std::string> out;
  for (const auto& item : items) {
    const auto* user = item.as<item::User>();
    if (!user || text::is_blank(user->text)) continue;
    if (!out.empty() && out.back() == user->text) continue;
    out.push_back(user->text);
  }
  return out;
}

RecallOutcome recall_history(HistoryRecall& state, std::string_view composer, bool up,
                             const std::vector<std::string>& entries) {
  const bool fresh = !state.text || *state.text != composer;
  if (fresh && (!composer.empty() || !up)) {
    state.text.reset();
    return {};
  }
  if (entries.empty()) return {};
  std::size_t index;
  if (fresh) {
    index = entries.size() - 1;
  } else if (up) {
    index = state.index == 0 ? 0 : std::min(state.index, entries.size()) - 1;
  } else {
    if (state.index + 1 >= entries.size()) {
      state.text.reset();
      return {true, std::string()};
    }
    index = state.index + 1;
  }
  state.index = index;
  state.text = entries[index];
  return {true, entries[index]};
}

}  // namespace qc::chat
