// The completion menu's line when a trigger finds nothing, by trigger and by the state of the
// "@" listing.
#include <gtest/gtest.h>

#include "view_fixture.h"

namespace qc::chat::test {
namespace {

TEST(CompletionMenu, TheLineShownWhenNothingMatches) {
  ViewFixture f;
  // An index without files is a listing still being read.
  struct Case {
    const char* typed;
    const char* line;
  };
  f.view.menu().set_mention_files(f.session->cwd, {});
  for (const Case& c : {Case{"see @zz", "Searching workspace files..."}, Case{"$zzz", "No skills found. Try / to browse provider commands."},
                        Case{"/zzzz", "No matching command."}}) {
    f.type(c.typed);
    ASSERT_TRUE(f.view.menu().active_trigger()) << c.typed;
    EXPECT_EQ(f.view.menu().empty_text().toStdString(), c.line) << c.typed;
  }
  f.view.menu().set_mention_files(f.session->cwd, {"src/main.cpp"});
  f.type("see @zz");
  EXPECT_EQ(f.view.menu().empty_text().toStdString(), "No matching files or folders.");
  f.type("see @ma");
  EXPECT_TRUE(f.view.menu().empty_text().isEmpty()) << "a menu with rows has no such line";
  f.type("plain text");
  EXPECT_TRUE(f.view.menu().empty_text().isEmpty());
}

}  // namespace
}  // namespace qc::chat::test

#include "ui/changes/turn_diff_panel.h"

namespace qc::chat::test {
namespace {

TEST(ChatViewKeys, EscapeClosesTheChangesPanelBeforeInterrupting) {
  ViewFixture f;
  f.session->turn_changes.push_back({3, TurnChanges{"a", "b", {{"x.txt", 1, 0}}}});
  transcript::TurnDiffPanel panel;
  panel.set_session(f.session.get());
  panel.set_settings_reader([&] { return f.settings; });
  f.view.set_diff_panel(&panel);
  panel.openDiff(3, "");
  ASSERT_TRUE(panel.is_open());
  f.session->status = SessionStatus::Working;
  EXPECT_TRUE(f.act(actions::Interrupt()));
  EXPECT_FALSE(panel.is_open());
  EXPECT_FALSE(f.session->interrupt_requested) << "the turn goes on";
}

}  // namespace
}  // namespace qc::chat::test
