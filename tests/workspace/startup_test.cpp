// A data folder from a last run starts a headless workspace.
#include "workspace_fixture.h"

#include "workspace/delegated_children.h"
#include "workspace/delegation_links.h"
#include "workspace/workspace_saving.h"

using namespace qc;
using namespace qc::test;

namespace {

constexpr const char* kRestartMessage =
    "The app restarted while you were working, which interrupted your last turn. Continue where you left off.";

bool has_user_text(const Session& s, const std::string& text) {
  for (const auto& item : s.items)
    if (const auto* user = item.as<item::User>(); user && user->text == text) return true;
  return false;
}

class Startup : public WorkspaceFixture {
 protected:
  std::filesystem::path project_a = root.path() / "a";
  std::filesystem::path project_b = root.path() / "b";

  void SetUp() override {
    std::filesystem::create_directories(project_a);
    std::filesystem::create_directories(project_b);
    AppState state;
    state.projects.push_back({project_a, "Alpha", 1234});
    state.active = "t-active";
    state.project_scope = project_a;
    state.sidebar_width = 150;
    write_state(state);

    write_thread(thread_record("t-active", project_a));
    SavedThread working = thread_record("t-working", project_b);  // b is not among the saved projects
    working.working = true;
    write_thread(working);
    SavedThread settled = thread_record("t-settled", project_a);
    settled.working = true;
    settled.settled = true;
    write_thread(settled);

    SavedThread parent = thread_record("t-parent", project_a);
    SavedItem tool;
    SavedItem::Tool call;
    call.id = "call-1";
    call.name = "mcp__quorline_code__delegate_task";
    call.input = json::Value::object();
    call.result = R"({"childThreadId":"t-child","status":"started"})";
    call.state = "done";
    tool.kind = call;
    parent.items.push_back(tool);
    write_thread(parent);
    SavedThread child = thread_record("t-child", project_a);
    child.items.push_back({SavedItem::Assistant{"\n\n  First line  \nSecond"}});
    child.context_tokens = 4200;
    write_thread(child);

    std::filesystem::create_directories(threads_dir);
    write_text(threads_dir / "broken.json", "{\"id\": \"t-broken\",");
  }
};

TEST_F(Startup, RestoresTheLastRun) {
  ::testing::internal::CaptureStderr();
  auto w = start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("quorline-code: skipping " + (threads_dir / "broken.json").string() + ": "), std::string::npos)
      << err;

  ASSERT_EQ(w->projects().size(), 2u);
  EXPECT_EQ(w->projects()[0].path, project_a.string());
  EXPECT_EQ(w->projects()[0].name, "Alpha");
  EXPECT_EQ(w->projects()[0].added, 1234u);
  EXPECT_EQ(w->projects()[1].path, project_b.string());  // added for its thread
  EXPECT_EQ(w->projects()[1].name, "b");
  EXPECT_EQ(w->threads().size(), 5u);
  EXPECT_EQ(w->find_thread("t-broken"), nullptr);

  ASSERT_NE(w->active(), nullptr);
  EXPECT_EQ(w->active()->id, "t-active");
  EXPECT_EQ(w->focus_index(), 0u);
  // The scope is the sidebar's; without a window it is saved as read while it names a project.
  EXPECT_EQ(w->app_state().project_scope, project_a);
  EXPECT_EQ(w->restored_state().sidebar_width, 150.0f);
  EXPECT_FALSE(w->restored_state().terminal_height);

  Session* working = w->find_thread("t-working");
  ASSERT_NE(working, nullptr);
  EXPECT_TRUE(has_user_text(*working, kRestartMessage));
  Session* settled = w->find_thread("t-settled");
  EXPECT_FALSE(has_user_text(*settled, kRestartMessage));
  EXPECT_FALSE(has_user_text(*w->find_thread("t-active"), kRestartMessage));

  Session* child = w->find_thread("t-child");
  ASSERT_TRUE(child->delegation);
  EXPECT_EQ(*child->delegation, (qc::Delegation{"t-parent", true, false}));
  const auto* tool = w->find_thread("t-parent")->items.back().as<item::Tool>();
  ASSERT_TRUE(tool && tool->subagent);
  ASSERT_EQ(tool->subagent->members.size(), 1u);
  const SubagentMember& member = tool->subagent->members[0];
  EXPECT_EQ(member.id, "t-child");
  EXPECT_EQ(member.label, "Thread t-child");
  EXPECT_EQ(member.summary, "First line");
  EXPECT_EQ(member.tokens, 4200u);
  EXPECT_EQ(member.started, 1000u);
  // Both ends of the link are saved at the next tick; an untouched thread is not.
  EXPECT_TRUE(w->saving().is_dirty(child));
  EXPECT_TRUE(w->saving().is_dirty(w->find_thread("t-parent")));
  EXPECT_FALSE(w->saving().is_dirty(w->find_thread("t-active")));
  jobs.wait_idle();
}

TEST_F(Startup, AChildAlreadyLinkedIsNotDescribedAgainAndTheSettingCanStopTheResume) {
  SavedThread child = thread_record("t-child", project_a);
  child.delegation = qc::Delegation{"t-parent", true, false};
  write_thread(child);
  continue_after_restart = false;
  auto w = start();
  // Nothing to link: the parent's items were left in its file.
  Session* parent = w->find_thread("t-parent");
  EXPECT_FALSE(parent->items_loaded());
  ASSERT_TRUE(parent->ensure_items());
  const auto& progress = parent->items.back().as<item::Tool>()->subagent;
  EXPECT_TRUE(!progress || progress->members.empty());
  EXPECT_FALSE(has_user_text(*w->find_thread("t-working"), kRestartMessage));
  jobs.wait_idle();
}

TEST_F(Startup, AnInterruptedThreadWhoseFolderIsGoneIsNotContinued) {
  std::filesystem::remove_all(project_b);
  auto w = start();
  Session* working = w->find_thread("t-working");
  EXPECT_FALSE(has_user_text(*working, kRestartMessage));
  EXPECT_FALSE(working->agent_running());
  const auto* notice = working->items.back().as<item::Notice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->error);
  jobs.wait_idle();
}

TEST_F(Startup, ACommandLineFolderThatIsAProjectGetsANewDraftThere) {
  auto w = start(project_a.string() + "/");
  EXPECT_EQ(w->projects().size(), 2u);
  ASSERT_NE(w->active(), nullptr);
  EXPECT_TRUE(w->active()->items.empty() || w->active()->id != "t-active");
  EXPECT_EQ(w->project_of(w->active()), 0u);
  jobs.wait_idle();
}

class EmptyStartup : public WorkspaceFixture {};

TEST_F(EmptyStartup, WithNothingSavedTheCurrentFolderBecomesTheFirstProject) {
  std::filesystem::create_directories(cwd);
  auto w = start();
  ASSERT_EQ(w->projects().size(), 1u);
  EXPECT_EQ(w->projects()[0].path, std::filesystem::canonical(cwd).string());
  ASSERT_NE(w->active(), nullptr);
  EXPECT_EQ(w->project_of(w->active()), 0u);
  jobs.wait_idle();
}

TEST_F(EmptyStartup, SizesReadAreKeptUntilAWindowWritesItsOwn) {
  AppState state;
  state.projects.push_back({root.path() / "p", "", 0});
  state.project_scope = root.path() / "elsewhere";  // not a project: not restored
  state.terminal_height = 300;
  write_state(state);
  auto w = start();
  AppState saved = w->app_state();
  EXPECT_FALSE(saved.project_scope);
  EXPECT_FALSE(saved.sidebar_width);
  EXPECT_EQ(saved.terminal_height, 300.0f);
  EXPECT_EQ(saved.active, w->active()->id);
  EXPECT_EQ(saved.projects[0].name, "p");
  w->set_window_state_writer([](AppState& s) { s.sidebar_width = 320.0f; });
  saved = w->app_state();
  EXPECT_EQ(saved.sidebar_width, 320.0f);
  EXPECT_FALSE(saved.terminal_height);
  jobs.wait_idle();
}

TEST(ChildSummary, TakesTheFirstNonBlankLineOfTheNewestAnswer) {
  struct Case {
    std::vector<std::string> answers;
    std::optional<std::string> summary;
  };
  const std::string long_line(250, 'x');
  const std::string accents = std::string(199, 'a') + "\xc3\xa9\xc3\xa9";
  const Case cases[] = {
      {{}, std::nullopt},
      {{"older", "   \n\t"}, "older"},  // a blank newest answer is passed over
      {{"\r\n\r\n  two  \r\nthree"}, "two"},
      {{long_line}, std::string(200, 'x')},
      {{accents}, std::string(199, 'a') + "\xc3\xa9"},  // code points, not bytes
  };
  for (const auto& c : cases) {
    Items items;
    for (const auto& text : c.answers) items.push_back({item::Assistant{text, 0, {}}});
    EXPECT_EQ(child_summary(items), c.summary);
  }
}

TEST(DelegatedChild, ResultsAndToolNames) {
  // The calls relinked at start-up: delegate_task bare or behind either prefix of our server.
  EXPECT_TRUE(is_delegate_task_call("delegate_task"));
  EXPECT_TRUE(is_delegate_task_call("mcp__quorline_code__delegate_task"));
  EXPECT_TRUE(is_delegate_task_call("mcp__quorline-code__delegate_task"));
  EXPECT_FALSE(is_delegate_task_call("mcp__other__delegate_task"));
  EXPECT_EQ(child_thread_id_in_result(R"({"childThreadId":"c"})"), "c");
  EXPECT_EQ(child_thread_id_in_result("not json"), std::nullopt);
  EXPECT_EQ(child_thread_id_in_result(R"(["childThreadId"])"), std::nullopt);
}

}  // namespace
