// What a transcript row binds to, decided in C++: a tool entry's colours, fading and background
// control, a work group's header, the small rows' status colours, an extension question's
// second line, and the fold buttons' words.
#include <gtest/gtest.h>

#include "json/json.h"
#include "timeline_fixture.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/chat/transcript/view/transcript_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::transcript {
namespace {

using metal::to_qcolor;
using namespace qc::test;

item::Tool call(std::string name, std::string_view input, ToolState state) {
  item::Tool t;
  t.name = std::move(name);
  t.input = *json::read(input).value;
  t.state = state;
  return t;
}

TEST(TranscriptRows, ToolEntryColoursAndBackgroundControl) {
  const metal::Palette& p = metal::graphite();
  item::Tool bash = call("Bash", R"({"command":"make"})", ToolState::Running);
  ToolEntryView e = tool_entry_view(bash, "/w", p);
  EXPECT_TRUE(e.active);
  EXPECT_EQ(e.title_color, to_qcolor(p.text_primary));
  EXPECT_EQ(e.icon_color, to_qcolor(p.text_muted));
  EXPECT_DOUBLE_EQ(e.icon_opacity, 1);
  EXPECT_TRUE(e.badge.isEmpty());
  EXPECT_FALSE(e.background_pill || e.background_button);
  EXPECT_TRUE(e.background_caption.isEmpty());
  EXPECT_TRUE(e.sections.isEmpty()) << "folded";

  struct Case {
    PermissionState state;
    QString badge;
    QColor color;
  };
  const Case badges[] = {{PermissionState::Pending, "Awaiting approval", to_qcolor(p.warning_text)},
                         {PermissionState::Denied, "Declined", to_qcolor(p.danger_text)},
                         {PermissionState::Cancelled, "Cancelled", to_qcolor(p.text_muted)}};
  for (const auto& c : badges) {
    bash.permission = PermissionRequest{"r1", {}, {}, c.state};
    e = tool_entry_view(bash, "/w", p);
    EXPECT_EQ(e.badge, c.badge);
    EXPECT_EQ(e.badge_color, c.color) << c.badge.toStdString();
  }
  bash.permission->permission = PermissionState::Pending;
  EXPECT_EQ(tool_entry_view(bash, "/w", p).title_color, to_qcolor(p.text_secondary));  // waits: not active

  bash.permission.reset();
  bash.background_task_id = "task-1";
  EXPECT_TRUE(tool_entry_view(bash, "/w", p).background_button);
  bash.background = TaskStatus::Running;
  EXPECT_TRUE(tool_entry_view(bash, "/w", p).background_pill);
  bash.state = ToolState::Done;
  bash.background = TaskStatus::Failed;
  e = tool_entry_view(bash, "/w", p);
  EXPECT_FALSE(e.background_pill || e.background_button);
  EXPECT_EQ(e.background_caption, "Failed in background");
  EXPECT_EQ(e.icon_color, to_qcolor(p.danger_text));
  EXPECT_DOUBLE_EQ(e.icon_opacity, 0.4);

  bash.view_flag = true;
  EXPECT_FALSE(tool_entry_view(bash, "/w", p).sections.isEmpty()) << "unfolded";
}

TEST(TranscriptRows, GroupHeadersStatusColoursAndExtensionAnswers) {
  const metal::Palette& p = metal::bone();
  struct Case {
    bool running, failed;
    QColor icon, title;
    double opacity;
  };
  const Case groups[] = {
      {true, false, to_qcolor(p.text_muted), to_qcolor(p.text_primary), 1},
      {false, false, to_qcolor(p.text_muted), to_qcolor(p.text_secondary), 1},
      {true, true, to_qcolor(p.text_muted), to_qcolor(p.text_primary), 1},  // still running: not faded yet
      {false, true, to_qcolor(p.danger_text), to_qcolor(p.text_secondary), 0.4},
  };
  for (const auto& c : groups) {
    SCOPED_TRACE(testing::Message() << c.running << c.failed);
    TranscriptRowView row;
    paint_group(WorkGroupHeader{"Ran 2 commands", "", c.running, c.running, c.failed}, p, row);
    EXPECT_EQ(row.group_title, "Ran 2 commands");
    EXPECT_EQ(row.group_icon, "wrench");
    EXPECT_EQ(row.group_icon_color, c.icon);
    EXPECT_EQ(row.group_title_color, c.title);
    EXPECT_DOUBLE_EQ(row.group_icon_opacity, c.opacity);
    EXPECT_EQ(row.group_running, c.running);
  }

  EXPECT_EQ(row_color(RowColor::Amber, p), p.warning_text);
  EXPECT_EQ(row_color(RowColor::Red, p), p.danger_text);
  EXPECT_EQ(row_color(RowColor::Muted, p), p.text_muted);
  EXPECT_EQ(badge_color(BadgeColor::Gold, p), p.warning_text);

  TranscriptRowView waiting, answered;
  paint_extension_answer(std::nullopt, p, waiting);
  paint_extension_answer(std::string("Blue"), p, answered);
  EXPECT_FALSE(waiting.answered);
  EXPECT_EQ(waiting.answer_text, "Waiting for your answer");
  EXPECT_EQ(waiting.answer_color, to_qcolor(p.warning_text));
  EXPECT_TRUE(answered.answered);
  EXPECT_EQ(answered.answer_text, "Blue");
  EXPECT_EQ(answered.answer_color, to_qcolor(p.text_primary));
}

TEST(TranscriptRows, FoldButtonsSayWhatAClickDoes) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user(std::string(700, 'x')));
  TranscriptRowView row = m.row_view(0);
  EXPECT_TRUE(row.folds);
  EXPECT_EQ(row.unfold_label, "Show full message");
  m.toggleMessage(0);
  EXPECT_EQ(m.row_view(0).unfold_label, "Show less");
  EXPECT_FALSE(m.row_view(0).has_header);

  // A failed task event is red, in the palette the model is given.
  m.set_palette(metal::bone());
  add(*s, TimelineItem{item::TaskEvent{"npm test", TaskStatus::Failed}});
  row = m.row_view(1);
  EXPECT_EQ(row.label, "Failed");
  EXPECT_EQ(row.label_color, to_qcolor(metal::bone().danger_text));
}

}  // namespace
}  // namespace qc::transcript
