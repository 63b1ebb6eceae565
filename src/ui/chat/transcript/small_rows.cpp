#include "ui/chat/transcript/small_rows.h"

namespace qc::transcript {

std::optional<StatusText> question_record_status(const item::Tool& tool) {
  if (!tool.permission) return std::nullopt;
  switch (tool.permission->permission) {
    case PermissionState::Pending: return StatusText{"Waiting for your answer", RowColor::Amber};
    case PermissionState::Denied: return StatusText{"Dismissed", RowColor::Muted};
    case PermissionState::Cancelled: return StatusText{"Cancelled", RowColor::Muted};
    case PermissionState::Allowed: return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> question_record_pairs(const item::Tool& tool) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!tool.questions) return out;
  const auto& set = *tool.questions;
  for (std::size_t i = 0; i < set.questions.size() && i < set.answers.size(); ++i) {
    if (!set.answers[i]) break;
    out.emplace_back(set.questions[i].question, *set.answers[i]);
  }
  return out;
}

NoticeText notice_text(std::string_view text) {
  if (text.starts_with("Conversation compacted")) return {"Context compacted", true};
  return {std::string(text), false};
}

StatusText task_event_label(TaskStatus status) {
  switch (status) {
    case TaskStatus::Running: return {"Updated", RowColor::Muted};
    case TaskStatus::Completed: return {"Finished", RowColor::Muted};
    case TaskStatus::Failed: return {"Failed", RowColor::Red};
    case TaskStatus::Stopped: return {"Stopped", RowColor::Muted};
  }
  return {"Updated", RowColor::Muted};
}

}  // namespace qc::transcript
