// The changes panel over a real repository: a turn's diff read in the repository's lane, the
// whitespace and file choices, a read overtaken by another choice, and an unknown turn.
#include <gtest/gtest.h>

#include "git/git_sandbox.h"
#include "git/turn_snapshot.h"
#include "jobs/jobs.h"
#include "support/event_pump.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::transcript {
namespace {

using namespace qc::test;

class TurnDiffPanelTest : public git::test::GitSandbox {
 protected:
  jobs::Jobs jobs;
  std::unique_ptr<Session> session = idle_session();
  TurnDiffPanel panel;
  Settings settings;
  std::vector<bool> saved_layouts;

  void SetUp() override {
    ensure_app();
    const std::string repo = make_repo("r");
    write("r/a.txt", "one\ntwo\n");
    write("r/spaces.c", "if (x) {\n  y();\n}\n");
    auto index = git::SnapshotIndex::create();
    auto base = git::snapshot_tree(repo, index->path());
    write("r/a.txt", "one\nTWO\nthree\n");
    write("r/spaces.c", "if (x) {\n      y();\n}\n");
    auto head = git::snapshot_tree(repo, index->path());
    ASSERT_TRUE(base && head);
    session->cwd = repo;
    TurnChanges changes{*base, *head, {{"a.txt", 2, 1}, {"spaces.c", 1, 1}}};
    session->turn_changes.push_back({7, changes});
    panel.set_session(session.get());
    panel.set_jobs(&jobs);
    settings.hide_whitespace = false;
    settings.diff_collapsed = false;
    panel.set_settings_reader([this] { return settings; });
    panel.save_side_by_side = [this](bool on) { saved_layouts.push_back(on); };
  }
  void TearDown() override { jobs.wait_idle(); }

  bool loaded() {
    return pump_until([&] { return panel.state() && panel.state()->status != DiffStatus::Loading; });
  }
  std::vector<std::string> file_paths() {
    std::vector<std::string> out;
    for (const auto& f : panel.state()->files) out.push_back(f.path);
    return out;
  }
};

TEST_F(TurnDiffPanelTest, ReadsTheTurnAndFollowsTheChoices) {
  panel.openDiff(7, "");
  ASSERT_TRUE(panel.is_open());
  EXPECT_EQ(panel.title().toStdString(), "2 changed files");
  EXPECT_EQ(panel.message().toStdString(), "Reading the diff\u2026");
  ASSERT_TRUE(loaded());
  ASSERT_EQ(panel.state()->status, DiffStatus::Loaded) << panel.state()->error;
  EXPECT_EQ(file_paths(), (std::vector<std::string>{"a.txt", "spaces.c"}));
  EXPECT_TRUE(panel.some_expanded());
  const QList<DiffRowView> rows = panel.rows();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows[0].kind, "file");
  EXPECT_EQ(rows[0].added, "+2");
  EXPECT_EQ(rows[0].removed, "\u22121");
  EXPECT_EQ(rows[0].added_color, metal::to_qcolor(metal::graphite().success_text));
  EXPECT_EQ(panel.toggle_all_label(), "Collapse all");
  EXPECT_EQ(panel.toggle_all_icon(), "chevrons-down-up");
  EXPECT_EQ(panel.whitespace_tooltip(), "Hide whitespace changes");
  EXPECT_EQ(panel.message_color(), metal::to_qcolor(metal::graphite().text_muted));

  // The counts and lines take the chosen diff colours and the palette they are given.
  settings.diff_colors = DiffColors::BlueOrange;
  panel.set_palette(metal::bone());
  EXPECT_EQ(panel.rows()[0].added_color, metal::to_qcolor(metal::bone().info_text));
  EXPECT_EQ(panel.rows()[0].removed_color, metal::to_qcolor(metal::bone().warning_text));

  // Hiding whitespace reads again: the indentation-only file goes, the collapsed set stays.
  panel.toggleFile("a.txt");
  panel.toggleWhitespace();
  EXPECT_EQ(panel.state()->files.size(), 2u) << "the files on screen stay until the new read arrives";
  ASSERT_TRUE(pump_until([&] { return panel.state()->files.size() == 1; }));
  EXPECT_EQ(file_paths(), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(panel.state()->collapsed.count("a.txt"));
  EXPECT_FALSE(panel.some_expanded());
  EXPECT_EQ(panel.toggle_all_label(), "Expand all");
  EXPECT_EQ(panel.toggle_all_icon(), "chevrons-up-down");
  EXPECT_EQ(panel.whitespace_tooltip(), "Show whitespace changes");
  panel.toggleAll();
  EXPECT_TRUE(panel.state()->collapsed.empty());
  panel.toggleAll();
  EXPECT_TRUE(panel.state()->collapsed.count("a.txt"));

  panel.setSideBySide(true);
  EXPECT_TRUE(panel.side_by_side());
  EXPECT_EQ(saved_layouts, std::vector<bool>{true});
  panel.close();
  EXPECT_FALSE(panel.is_open());
}

TEST_F(TurnDiffPanelTest, OneFileCollapsedOnLoadAndOvertakenReads) {
  settings.diff_collapsed = true;
  settings.hide_whitespace = true;
  panel.openDiff(7, "spaces.c");
  EXPECT_EQ(panel.title().toStdString(), "spaces.c");
  ASSERT_TRUE(loaded());
  EXPECT_EQ(panel.message().toStdString(), "Only whitespace changed.");

  // Reads overtaken by another choice never show: every result the panel takes is of the file
  // and whitespace choice it shows at that moment.
  std::vector<std::string> seen;
  const auto watch = QObject::connect(&panel, &TurnDiffPanel::changed, [&] {
    if (panel.state() && panel.state()->status == DiffStatus::Loaded)
      for (const auto& f : panel.state()->files) seen.push_back(f.path + (panel.hide_whitespace() ? "/hidden" : ""));
  });
  panel.toggleWhitespace();         // spaces.c with whitespace shown: overtaken below
  panel.openDiff(7, "a.txt");       // a.txt, whitespace hidden again (the setting)
  jobs.wait_idle();
  ASSERT_TRUE(pump_until([&] { return panel.state()->files.size() == 1; }));
  EXPECT_EQ(file_paths(), (std::vector<std::string>{"a.txt"}));
  QObject::disconnect(watch);
  EXPECT_FALSE(seen.empty());
  for (const auto& s : seen) EXPECT_EQ(s.rfind("spaces.c", 0), std::string::npos) << s;
  panel.openDiff(7, "spaces.c");
  panel.toggleWhitespace();
  ASSERT_TRUE(pump_until([&] { return !panel.state()->files.empty(); }));
  EXPECT_FALSE(panel.hide_whitespace());
  ASSERT_EQ(file_paths(), (std::vector<std::string>{"spaces.c"}));
  EXPECT_TRUE(panel.state()->collapsed.count("spaces.c")) << "the first load collapses every file";

  // Collapsing on load happens once: reading again keeps what the user opened.
  panel.toggleFile("spaces.c");
  panel.toggleWhitespace();
  ASSERT_TRUE(pump_until([&] { return panel.state()->files.empty(); }));
  panel.toggleWhitespace();
  ASSERT_TRUE(pump_until([&] { return !panel.state()->files.empty(); }));
  EXPECT_TRUE(panel.state()->collapsed.empty());
}

TEST_F(TurnDiffPanelTest, UnknownTurnsBadTreesAndOtherThreads) {
  panel.openDiff(3, "");
  EXPECT_FALSE(panel.is_open()) << "a turn without changes opens nothing";

  session->turn_changes.push_back({9, TurnChanges{"0000000000000000000000000000000000000000", "deadbeef", {}}});
  panel.openDiff(9, "");
  ASSERT_TRUE(loaded());
  EXPECT_EQ(panel.state()->status, DiffStatus::Failed);
  EXPECT_TRUE(panel.message().startsWith("Couldn't read the diff: ")) << panel.message().toStdString();
  EXPECT_EQ(panel.message_color(), metal::to_qcolor(metal::graphite().danger_text));

  auto other = idle_session();
  panel.set_session(other.get());
  EXPECT_FALSE(panel.is_open()) << "another thread closes the panel";
}

}  // namespace
}  // namespace qc::transcript
