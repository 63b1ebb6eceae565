// The transcript's rows against sessions with items: which items show, how finished turns
// fold, groups, the working row, and that a streaming delta changes only its own row.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <filesystem>
#include <unistd.h>

#include "timeline_fixture.h"
#include "agents/core/agent_event.h"
#include "jobs/jobs.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/theme.h"
#include <QQmlEngine>

namespace qc::transcript {
namespace {

using namespace qc::test;

std::vector<std::size_t> shown(const TranscriptModel& m) { return m.shown_items(); }
RowKind kind(const TranscriptModel& m, std::size_t i) { return m.display_row(i).kind; }

// user, reply, two calls, a notice, an error, the answer, the turn's end.
void finished_turn(Session& s) {
  add(s, user("fix it"), assistant("Looking."), tool("Read", R"({"file_path":"/w/app/a.c"})"),
      tool("Bash", R"({"command":"make"})"), notice("Conversation compacted"), notice("boom", true),
      assistant("Done."), turn_end(2000, 0.25));
}

TEST(TranscriptModel, FoldedTurnShowsItsHeaderAnswerAndErrorsAndOpensOnToggle) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  finished_turn(*s);

  // Folded: the header rides on the turn's first item, which is hidden itself.
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 5, 6}));
  EXPECT_EQ(kind(m, 1), RowKind::Empty);
  ASSERT_TRUE(m.display_row(1).header);
  EXPECT_EQ(m.display_row(1).header->text, "Worked for 2s");
  EXPECT_TRUE(m.display_row(1).header->foldable);
  EXPECT_FALSE(m.display_row(1).header->expanded);
  EXPECT_FALSE(m.display_row(1).header->cost);  // costs are off
  EXPECT_EQ(kind(m, 5), RowKind::ErrorNotice);
  EXPECT_EQ(m.display_row(6).answer_at, 1'700'000'100'000u);

  m.toggleTurn(7);
  EXPECT_TRUE(s->unfolded_turns.count(7));
  // Open: the calls make one collapsed group (header on its first member), the notice shows.
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 2, 4, 5, 6}));
  EXPECT_EQ(kind(m, 1), RowKind::Assistant);
  EXPECT_EQ(kind(m, 2), RowKind::WorkGroup);
  EXPECT_EQ(m.display_row(2).group->title, "Ran 1 command and read 1 file");
  EXPECT_EQ(kind(m, 4), RowKind::Notice);
  EXPECT_EQ(m.rowCount(), 6);

  m.toggleGroup(2);
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(m.display_row(2).group_entry);
  EXPECT_TRUE(m.display_row(3).group_last);

  m.toggleTurn(7);
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 5, 6}));

  // Folding off flips every turn the user did not toggle; costs show when asked for.
  m.set_show_costs(true);
  m.set_fold_turns(false);
  EXPECT_EQ(shown(m).size(), 7u);
  EXPECT_EQ(m.display_row(1).header->cost, "$0.2500");
}

// A turn the user stopped folds with its "Interrupted." notice in sight; other plain notices fold away.
TEST(TranscriptModel, FoldedInterruptedTurnKeepsItsInterruptedNotice) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("go"), tool("Bash", R"({"command":"make"})"), assistant("Line 0 of a long"),
      notice("Conversation compacted"), notice("Interrupted."), turn_end(25000));
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 2, 4}));
  EXPECT_EQ(kind(m, 4), RowKind::Notice);
  EXPECT_EQ(m.row_view(4).text, "Interrupted.");
  EXPECT_EQ(m.display_row(1).header->text, "Worked for 25s");

  // A stopped turn with nothing but its answer and the notice has nothing to fold.
  add(*s, user("again"), assistant("Sta"), notice("Interrupted."), turn_end(1000));
  EXPECT_FALSE(m.display_row(7).header->foldable);
  EXPECT_EQ(kind(m, 8), RowKind::Notice);
}

TEST(TranscriptModel, TurnWithOnlyItsAnswerIsNotFoldableAndTurnEndShowsOnlyWithChanges) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("hi"), assistant("Hello."), turn_end(500));
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1}));
  EXPECT_FALSE(m.display_row(1).header->foldable);
  EXPECT_EQ(m.display_row(1).header->text, "Worked for 500ms");

  TurnChanges changes;
  changes.files.push_back(FileChange{"a.c", 3, 1});
  s->turn_changes.emplace_back(2, changes);
  s->notify();
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(kind(m, 2), RowKind::TurnChanges);
}

TEST(TranscriptModel, DelegatedResultShowsAsCollapsedRowThatOpens) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("[Quorline Rido] Delegated task \"tests\" finished:\nall green"));
  ASSERT_EQ(shown(m), (std::vector<std::size_t>{0}));
  EXPECT_EQ(kind(m, 0), RowKind::DelegatedResult);
  const auto row = m.data(m.index(0), TranscriptModel::RowRole).value<TranscriptRowView>();
  EXPECT_EQ(row.label.toStdString(), kDelegatedResultLabel);
  EXPECT_FALSE(row.expanded);
  m.toggleMessage(0);
  EXPECT_TRUE(m.data(m.index(0), TranscriptModel::RowRole).value<TranscriptRowView>().expanded);
}

TEST(TranscriptModel, LongUserMessagesFold) {
  struct Case {
    std::string text;
    bool long_text;
    std::string folded;
  };
  const std::vector<Case> cases{
      {std::string(600, 'a'), false, ""},
      {std::string(601, 'a'), true, std::string(600, 'a') + "…"},
      {"1\n2\n3\n4\n5\n6\n7\n8", false, ""},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9", true, "1\n2\n3\n4\n5\n6\n7\n8…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(user_text_long(c.text), c.long_text) << c.text.size();
    if (c.long_text) {
      EXPECT_EQ(folded_user_text(c.text), c.folded);
    }
  }
}

TEST(TranscriptModel, StreamingDeltaChangesOnlyItsRowAndLastBlocks) {
  auto s = idle_session();
  s->status = SessionStatus::Working;
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("go"), tool("Read", R"({"file_path":"a"})"), tool("Read", R"({"file_path":"b"})"),
      assistant("First paragraph.\n\nSecond"));
  ASSERT_EQ(m.rowCount(), 3);  // the user message, the header of the two reads, the reply
  // Ask for the blocks, as a delegate does.
  const int reply_row = m.rowOfItem(3);
  ASSERT_GE(reply_row, 0);
  (void)m.data(m.index(reply_row), TranscriptModel::BlocksRole);
  const BlockListModel* blocks = m.blocks_of(3);
  ASSERT_NE(blocks, nullptr);
  ASSERT_EQ(blocks->rowCount(), 2);

  QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
  QSignalSpy block_changed(blocks, &QAbstractItemModel::dataChanged);
  for (int k = 0; k < 50; ++k) {
    auto& a = *s->items[3].as<item::Assistant>();
    a.text += " word";
    a.shown = a.text.size();
    s->touch(3);
    s->notify();
    EXPECT_EQ(m.last_changed_rows(), 1u);
    EXPECT_EQ(m.last_moved_rows(), 0u);
  }
  EXPECT_EQ(changed.count(), 50);
  EXPECT_EQ(inserted.count(), 0);
  for (const auto& args : changed) {
    EXPECT_EQ(args[0].toModelIndex().row(), reply_row);
    EXPECT_EQ(args[1].toModelIndex().row(), reply_row);
  }
  // The first paragraph's block is never announced again.
  for (const auto& args : block_changed) EXPECT_EQ(args[0].toModelIndex().row(), 1);
  EXPECT_EQ(blocks->document().parsed_chunks(), 1u);
}

// A long thread scrolled through keeps only the recent blocks parsed, and never drops the
// blocks of a reply a view still shows, however long ago it was asked for.
TEST(TranscriptModel, BlocksOfRepliesOutOfSightAreDropped) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  for (int k = 0; k < 400; ++k) s->items.push_back(assistant("Reply " + std::to_string(k) + "\n\n- a\n- b"));
  s->notify();
  ASSERT_EQ(m.rowCount(), 400);
  auto blocks_at = [&](int row) {
    return qobject_cast<BlockListModel*>(m.data(m.index(row), TranscriptModel::BlocksRole).value<QObject*>());
  };
  // The first reply stays in view: something is bound to its signals, as a Repeater is.
  BlockListModel* shown_first = blocks_at(0);
  ASSERT_NE(shown_first, nullptr);
  QObject view;
  QObject::connect(shown_first, &QAbstractItemModel::rowsInserted, &view, [] {});
  for (int row = 1; row < 400; ++row) ASSERT_NE(blocks_at(row), nullptr);
  QCoreApplication::processEvents();

  EXPECT_EQ(m.blocks_of(0), shown_first);
  EXPECT_EQ(m.blocks_of(1), nullptr);
  EXPECT_NE(m.blocks_of(399), nullptr);
  // A dropped reply is parsed again when it comes back into view, with the same blocks.
  BlockListModel* again = blocks_at(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->rowCount(), 3);
  EXPECT_EQ(again->data(again->index(0), BlockListModel::HtmlRole).toString(), "Reply 1");
}

TEST(TranscriptModel, WorkingRowUnderLastUserHidesWhileAwaitingAndLiveGroupHeader) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("build"), tool("Read", R"({"file_path":"a"})"), tool("Bash", R"({"command":"sudo /usr/bin/make all"})", ToolState::Running));
  s->status = SessionStatus::Working;
  s->notify();
  EXPECT_TRUE(m.display_row(0).working_row);
  EXPECT_EQ(m.display_row(1).group->title, "Running make");
  EXPECT_TRUE(m.display_row(1).group->running);

  // A permission request waits: no working row.
  auto& bash = *s->items[2].as<item::Tool>();
  bash.permission = PermissionRequest{"r1", bash.input, {}, PermissionState::Pending};
  s->touch(2);
  s->notify();
  EXPECT_FALSE(m.display_row(0).working_row);
  bash.permission->permission = PermissionState::Allowed;
  s->touch(2);
  s->notify();
  EXPECT_TRUE(m.display_row(0).working_row);

  // A reply after the group ends its live title; a new user message moves the working row.
  add(*s, assistant("ok"));
  EXPECT_EQ(m.display_row(1).group->title, "Ran 1 command and read 1 file");
  add(*s, user("more"));
  EXPECT_FALSE(m.display_row(0).working_row);
  EXPECT_TRUE(m.display_row(4).working_row);

  // The turn ends: it folds, its rows go, the header arrives on its first item.
  s->status = SessionStatus::Idle;
  add(*s, assistant("done"), turn_end());
  EXPECT_FALSE(m.display_row(4).working_row);
  EXPECT_EQ(shown(m), (std::vector<std::size_t>{0, 1, 3, 4, 5}));  // first turn still open (no end)
  ASSERT_TRUE(m.display_row(5).header);
}

// While a reply streams in, its row never calls itself empty, whatever the reveal rule holds back;
// the text shows as the rule allows, and only a finished turn that said nothing is "(empty response)".
void pi_lines(Session& s, std::initializer_list<const char*> lines) {
  std::vector<agents::AgentEvent> batch;
  for (const char* line : lines) batch.push_back(agents::AgentEvent::json_value(*json::read(line).value));
  s.apply_events(std::move(batch));
}
constexpr const char* kPiStart = R"({"type":"agent_start"})";
constexpr const char* kPiText = R"({"type":"message_update","assistantMessageEvent":{"type":"text_start"}})";
constexpr const char* kPiSettled = R"({"type":"agent_settled"})";

TEST(TranscriptModel, StreamingReplyShowsByTheRevealRuleAndIsEmptyOnlyWhenFinished) {
  struct Case {
    Streaming mode;
    std::string after_word, after_paragraph;  // what the reply's row shows
    int blocks_after_paragraph;
  };
  const Case cases[] = {
      {Streaming::Tokens, "Hello", "Hello\n\nWor", 2},
      {Streaming::Paragraphs, "", "Hello\n\n", 1},
      {Streaming::Turn, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ThreadSetup setup;
    setup.instance = "pi";
    setup.project = "/w/app";
    setup.provider = Provider::Pi;
    SessionServices services;
    services.launch.environment = process::Environment();
    services.launch.environment.set("PATH", "/nonexistent");
    services.streaming = [mode = c.mode] { return mode; };
    Session s("t-1", setup, 1000, services);
    s.cwd = "/w/app";
    s.status = SessionStatus::Idle;
    TranscriptModel m;
    m.set_session(&s);
    add(s, user("hi"));
    pi_lines(s, {kPiStart, kPiText});
    ASSERT_EQ(s.items.size(), 2u);
    const std::size_t reply = 1;
    ASSERT_GE(m.rowOfItem(static_cast<int>(reply)), 0);
    // Ask for the blocks, as the row's delegate does.
    (void)m.data(m.index(m.rowOfItem(static_cast<int>(reply))), TranscriptModel::BlocksRole);
    ASSERT_NE(m.blocks_of(reply), nullptr);
    auto shown_text = [&] {
      const auto& a = *s.items[reply].as<item::Assistant>();
      return std::string(a.text.view().substr(0, a.shown));
    };
    EXPECT_FALSE(m.row_view(reply).empty_response);
    pi_lines(s, {R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","delta":"Hello"}})"});
    EXPECT_FALSE(m.row_view(reply).empty_response);
    EXPECT_EQ(shown_text(), c.after_word);
    pi_lines(s, {R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","delta":"\n\nWor"}})"});
    EXPECT_FALSE(m.row_view(reply).empty_response);
    EXPECT_EQ(shown_text(), c.after_paragraph);
    EXPECT_EQ(m.blocks_of(reply)->rowCount(), c.blocks_after_paragraph);

    pi_lines(s, {kPiSettled});
    EXPECT_EQ(shown_text(), "Hello\n\nWor");
    EXPECT_FALSE(m.row_view(reply).empty_response);
    EXPECT_EQ(m.blocks_of(reply)->rowCount(), 2);

    // A finished turn whose reply is blank says so; one still running does not.
    add(s, user("again"));
    pi_lines(s, {kPiStart, kPiText,
                 R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","delta":" \n"}})"});
    const std::size_t blank = s.items.size() - 1;
    ASSERT_TRUE(s.items[blank].is<item::Assistant>());
    EXPECT_FALSE(m.row_view(blank).empty_response);
    pi_lines(s, {kPiSettled});
    EXPECT_TRUE(m.row_view(blank).empty_response);
  }
}

TEST(TranscriptModel, TodoWriteKeepsGroupTogetherAndPlanOrQuestionSplitsIt) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  add(*s, user("go"), tool("Read"), tool("TodoWrite"), tool("Grep"), tool("ExitPlanMode", R"({"plan":"# Do"})"),
      tool("Read"), tool("Glob"));
  EXPECT_EQ(kind(m, 1), RowKind::WorkGroup);
  EXPECT_EQ(kind(m, 2), RowKind::Empty);
  EXPECT_EQ(kind(m, 3), RowKind::Empty);  // member of the collapsed group
  EXPECT_EQ(kind(m, 4), RowKind::Plan);
  EXPECT_EQ(kind(m, 5), RowKind::WorkGroup);
  EXPECT_EQ(m.data(m.index(m.rowOfItem(4)), TranscriptModel::RowRole).value<TranscriptRowView>().title, "Do");
}

TEST(TranscriptModel, RevealUnfoldsTheTurnAndGroupThatHideAnItem) {
  auto s = idle_session();
  TranscriptModel m;
  m.set_session(s.get());
  finished_turn(*s);
  EXPECT_EQ(m.rowOfItem(3), -1);
  const int row = m.reveal(3);
  EXPECT_GE(row, 0);
  EXPECT_EQ(kind(m, 3), RowKind::ToolEntry);
}

}  // namespace
}  // namespace qc::transcript

namespace qc::transcript {
namespace {

// A task list item shows its box where a list item shows its marker.
TEST(TranscriptModel, TaskItemsShowTheirBoxAsTheMarker) {
  BlockListModel blocks;
  blocks.update("- [ ] open\n- [x] done\n- plain\n");
  ASSERT_EQ(blocks.rowCount(), 3);
  EXPECT_EQ(blocks.data(blocks.index(0), BlockListModel::MarkerRole).toString(), "\u2610");
  EXPECT_EQ(blocks.data(blocks.index(1), BlockListModel::MarkerRole).toString(), "\u2611");
  EXPECT_EQ(blocks.data(blocks.index(2), BlockListModel::MarkerRole).toString(), "\u2022");
}

TEST(TranscriptModel, SavingAPlanNeverReplacesAFileAndReportsWhereItWent) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qc-plan-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto s = qc::test::idle_session();
  s->cwd = dir.string();
  // The model in an engine that has jobs, as in the app: the write runs on them.
  jobs::Jobs jobs;
  QQmlEngine engine;
  metal::provide_jobs(engine, jobs);
  TranscriptModel m;
  QQmlEngine::setContextForObject(&m, engine.rootContext());
  m.set_session(s.get());
  qc::test::add(*s, qc::test::user("plan"), qc::test::tool("ExitPlanMode", R"({"plan":"## Refactor parser\n\n1. Split"})"));
  QSignalSpy told(&m, &TranscriptModel::notification);
  m.savePlan(1, true);
  EXPECT_EQ(told.count(), 0);  // not on the UI thread
  while (told.count() < 1) ASSERT_TRUE(told.wait(2000));
  m.planAction(1, "plan-save-workspace");  // the actions menu's entry
  while (told.count() < 2) ASSERT_TRUE(told.wait(2000));
  EXPECT_EQ(told[0][0].toString(), "success");
  EXPECT_EQ(told[0][1].toString().toStdString(), "Plan saved to " + (dir / "refactor-parser.md").string());
  EXPECT_EQ(told[1][1].toString().toStdString(), "Plan saved to " + (dir / "refactor-parser-2.md").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "refactor-parser-2.md"));

  // A folder that is gone: the error is reported, nothing is made.
  s->cwd = (dir / "gone").string();
  m.savePlan(1, true);
  while (told.count() < 3) ASSERT_TRUE(told.wait(2000));
  EXPECT_EQ(told[2][0].toString(), "error");
  EXPECT_TRUE(told[2][1].toString().startsWith("Could not save plan: "));
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
  std::filesystem::remove_all(dir);

  // The menu's copy entry puts the plan's text on the clipboard and saves nothing.
  m.planAction(1, "plan-copy");
  EXPECT_FALSE(m.planText(1).isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), m.planText(1));
  EXPECT_EQ(told.count(), 3);
}

}  // namespace
}  // namespace qc::transcript
