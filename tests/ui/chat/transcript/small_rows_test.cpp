// The texts of the ask-user record, notices and task events.
#include <gtest/gtest.h>

#include "ui/chat/transcript/small_rows.h"

namespace qc::transcript {
namespace {

TEST(SmallRows, QuestionRecord) {
  item::Tool t;
  t.questions = QuestionSet({AskQuestion{"One?", "", {}, false}, AskQuestion{"Two?", "", {}, false},
                             AskQuestion{"Three?", "", {}, false}});
  t.questions->answers = {std::string("a"), std::string("b"), std::nullopt};
  EXPECT_FALSE(question_record_status(t));  // no request
  EXPECT_EQ(question_record_pairs(t).size(), 2u);
  t.permission = PermissionRequest{"r", {}, {}, PermissionState::Pending};
  EXPECT_EQ(question_record_status(t), (StatusText{"Waiting for your answer", RowColor::Amber}));
  t.permission->permission = PermissionState::Allowed;
  EXPECT_FALSE(question_record_status(t));
  t.permission->permission = PermissionState::Cancelled;
  EXPECT_EQ(question_record_status(t)->text, "Cancelled");
}

TEST(SmallRows, NoticesAndTaskEvents) {
  EXPECT_TRUE(notice_text("Conversation compacted").compacted);
  EXPECT_EQ(notice_text("Conversation compacted (12k tokens).").text, "Context compacted");
  EXPECT_FALSE(notice_text("Conversation").compacted);
  EXPECT_EQ(notice_text("Model changed").text, "Model changed");
  EXPECT_EQ(task_event_label(TaskStatus::Failed), (StatusText{"Failed", RowColor::Red}));
  EXPECT_EQ(task_event_label(TaskStatus::Completed).text, "Finished");
}

}  // namespace
}  // namespace qc::transcript
