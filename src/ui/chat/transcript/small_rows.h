#pragma once
// The texts of the transcript's small rows: the record of an ask-user call, plain notices and
// task events.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "timeline/timeline_item.h"

namespace qc::transcript {

enum class RowColor : std::uint8_t { Amber, Muted, Red };

struct StatusText {
  std::string text;
  RowColor color = RowColor::Muted;
  friend bool operator==(const StatusText&, const StatusText&) = default;
};

// "Waiting for your answer", "Dismissed", "Cancelled"; none once answered or without a request.
std::optional<StatusText> question_record_status(const item::Tool& tool);
// The (question, answer) pairs the record shows: as many as both lists hold.
std::vector<std::pair<std::string, std::string>> question_record_pairs(const item::Tool& tool);

struct NoticeText {
  std::string text;
  bool compacted = false;  // drawn with the compaction mark
};
NoticeText notice_text(std::string_view text);

// "Updated", "Finished", "Failed" (red), "Stopped".
StatusText task_event_label(TaskStatus status);

}  // namespace qc::transcript
