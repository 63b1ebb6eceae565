#pragma once
// Up and Down on an empty composer walk back through the thread's earlier messages.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/timeline_helpers.h"

namespace qc::chat {

struct HistoryRecall {
  std::optional<std::string> text;  // what recall last put into the composer
  std::size_t index = 0;
};

struct RecallOutcome {
  bool handled = false;
  std::optional<std::string> composer;  // the composer's new text
};

// The texts of the user's messages whose trimmed text is not empty, in order, without a repeat
// of the entry just before.
std::vector<std::string> history_entries(const Items& items);

RecallOutcome recall_history(HistoryRecall& state, std::string_view composer, bool up,
                             const std::vector<std::string>& entries);

}  // namespace qc::chat
