// Sending, queueing and steering turns, the live controls, and the way to and from the record.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <fstream>

#include "jobs/jobs.h"
#include "session/support/session_fixture.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using test::parse;

class Sending : public test::SessionFixture {};

void write_file(const std::filesystem::path& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(bytes, 'x');
}

TEST_F(Sending, AttachmentsReachTheAgentAsThePartsSay) {
  test::TempDir dir;
  write_file(dir.path() / "ok.PNG", 5'242'880);
  write_file(dir.path() / "big.JpG", 5'242'881);
  write_file(dir.path() / ".png", 3);
  static int argc = 1;
  static char name[] = "test_session";
  static char* argv[] = {name, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  (void)app;
  jobs::Jobs jobs;
  SessionServices with_jobs = services();
  with_jobs.jobs = &jobs;
  auto t = std::make_unique<Session>("t-3", test::test_setup(), 0, with_jobs);
  t->status = SessionStatus::Idle;
  attach(*t);
  t->send_message("Look", {dir.path() / "ok.PNG", dir.path() / "big.JpG", "/tmp/report.pdf", dir.path() / ".png"});
  EXPECT_TRUE(written->empty());    // the image is still being read
  t->send_message("And then", {});  // waits behind it
  jobs.wait_idle();
  ASSERT_EQ(written->size(), 2u);
  const auto& content = (*written)[0]["message"]["content"];
  ASSERT_EQ(content.size(), 2u);
  EXPECT_EQ(content[0]["source"]["media_type"], "image/png");
  EXPECT_EQ(content[0]["source"]["data"].get<std::string>().size(), 5'242'880u / 3 * 4 + 4);
  EXPECT_EQ(content[1]["text"], "Look\n\nAttached files:\n- /tmp/report.pdf\n- " + (dir.path() / ".png").string());
  EXPECT_EQ((*written)[1]["message"]["content"][0]["text"], "And then");
  EXPECT_EQ(notices(*t),
            std::vector<std::string>{"error: Couldn't attach big.JpG: it is 5.0 MB, over the 5 MB limit for images"});
  ASSERT_TRUE(t->items[0].is<item::User>());
  EXPECT_EQ(t->items[0].as<item::User>()->attachments,
            (std::vector<std::string>{"ok.PNG", "big.JpG", "report.pdf", ".png"}));
  EXPECT_EQ(t->status, SessionStatus::Working);
}

TEST_F(Sending, TurnFormsByProvider) {
  auto c = make(Provider::Claude);
  c->reasoning = ReasoningChoice::ultrathink();
  c->send_message("Hi", {});
  EXPECT_EQ(
      json::write_compact((*written)[0]),
      R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":"Hi\n\nultrathink"}]},"parent_tool_use_id":null})");

  auto p = make(Provider::Pi);
  p->reasoning = ReasoningChoice::ultrathink();
  p->send_message("first", {"/tmp/notes"});
  p->send_message("steer", {});
  ASSERT_EQ(written->size(), 2u);
  EXPECT_EQ(
      json::write_compact((*written)[0]),
      R"({"type":"prompt","message":"first\n\nAttached files:\n- /tmp/notes","images":[],"id":"quorline-code-1"})");
  EXPECT_EQ(json::write_compact((*written)[1]),
            R"({"type":"prompt","message":"steer","images":[],"streamingBehavior":"steer","id":"quorline-code-2"})");
  EXPECT_EQ(p->items.size(), 2u);
}

TEST_F(Sending, SubmitQueuesWhileWorkingAndDropsEmptyMessages) {
  auto s = make(Provider::Pi);
  s->submit("  ", {});
  EXPECT_TRUE(s->items.empty());
  s->submit("go", {});
  EXPECT_EQ(written->size(), 1u);
  s->submit("later", {"/a"});
  s->submit(" \n", {});
  EXPECT_EQ(written->size(), 1u);
  ASSERT_EQ(s->queue.size(), 1u);
  EXPECT_EQ(s->queue[0], (QueuedMessage{"later", {"/a"}}));
  s->remove_queued_message(3);
  EXPECT_EQ(s->queue.size(), 1u);
}

TEST_F(Sending, RequestNumbersAdvanceWithoutAnAgent) {
  struct Row {
    Provider provider;
    std::function<void(Session&)> send;
    const char* id_key;
    json::Value third_id;
  };
  const Row rows[] = {
      {Provider::Claude,
       [](Session& s) {
         test::claude_protocol(s).send_control_request(claude::ControlKind::Interrupt,
                                                       parse(R"({"subtype":"interrupt"})"));
       },
       "request_id", "quorline-code-3"},
      {Provider::Pi, [](Session& s) { test::pi_protocol(s).send_request(parse(R"({"type":"abort"})")); }, "id",
       "quorline-code-3"},
      {Provider::Jcode, [](Session& s) { test::jcode_protocol(s).send_request("x", parse(R"({"req":"cancel"})")); },
       "id", 3},
  };
  for (const auto& row : rows) {
    auto s = make(row.provider, /*with_agent=*/false);
    row.send(*s);
    row.send(*s);
    if (row.provider == Provider::Claude) {
      EXPECT_EQ(test::claude_protocol(*s).controls.pending_count(), 0u);
    }
    if (row.provider == Provider::Jcode) {
      EXPECT_TRUE(test::jcode_protocol(*s).requests.empty());
    }
    attach(*s);
    row.send(*s);
    ASSERT_EQ(written->size(), 1u) << wire_name(row.provider);
    EXPECT_EQ((*written)[0][row.id_key], row.third_id) << wire_name(row.provider);
  }
}

TEST_F(Sending, LiveControlsByProvider) {
  auto c = make(Provider::Claude);
  c->interrupt();  // idle: nothing
  c->status = SessionStatus::Working;
  c->interrupt();
  c->interrupt();
  c->set_model(std::nullopt);
  c->set_reasoning(ReasoningChoice::ultracode());
  c->set_reasoning(ReasoningChoice::ultrathink());
  c->set_fast_mode(true);
  std::vector<std::string> lines;
  for (const auto& l : *written) lines.push_back(json::write_compact(l["request"]));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"subtype":"interrupt"})", R"({"subtype":"set_model","model":"default"})",
                       R"({"subtype":"apply_flag_settings","settings":{"effortLevel":"xhigh","ultracode":true}})",
                       R"({"subtype":"apply_flag_settings","settings":{"effortLevel":null,"ultracode":false}})",
                       R"({"subtype":"apply_flag_settings","settings":{"fastMode":true}})"}));

  auto p = make(Provider::Pi);
  p->set_model("openrouter/meta/llama");
  p->set_model("plain");
  p->set_permission_mode(PermissionMode::Plan);
  p->set_fast_mode(true);
  p->set_reasoning(ReasoningChoice::ultracode());
  p->set_reasoning(ReasoningChoice::default_choice());
  lines.clear();
  for (auto l : *written) {
    l.erase("id");
    lines.push_back(json::write_compact(l));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"type":"set_model","provider":"openrouter","modelId":"meta/llama"})",
                                             R"({"type":"get_available_thinking_levels"})",
                                             R"({"type":"set_thinking_level","level":"xhigh"})"}));
  EXPECT_EQ(p->model, "plain");
  EXPECT_EQ(p->permission_mode, PermissionMode::Default);
  EXPECT_FALSE(p->fast_mode);
  EXPECT_EQ(p->reasoning, ReasoningChoice::default_choice());

  p->rename("   ");
  EXPECT_EQ(p->title, "New thread");
  p->rename("  Named ");
  EXPECT_EQ(p->title, "Named");
  EXPECT_TRUE(p->title_custom);
}

TEST_F(Sending, RestartAndSettle) {
  auto s = make(Provider::Claude);
  s->status = SessionStatus::Working;
  EXPECT_FALSE(s->restart_agent());
  EXPECT_TRUE(s->agent_running());
  feed(*s, {R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1","name":"Bash","input":{}}]}})"});
  s->settle();
  EXPECT_FALSE(s->agent_running());
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_TRUE(s->settled);
  EXPECT_EQ(s->items[0].as<item::Tool>()->result, "The thread was settled before the tool finished.");

  auto idle = make(Provider::Claude);
  EXPECT_TRUE(idle->restart_agent());
  EXPECT_FALSE(idle->agent_running());
  EXPECT_FALSE(idle->restart_agent());
}

TEST_F(Sending, WorktreeChoicesBeforeTheFirstMessage) {
  auto s = make(Provider::Claude);
  s->project = s->cwd = "/w/app";
  s->set_worktree(Worktree{"/w/app", "main", "/w/app"});  // the same folder: the agent stays
  EXPECT_TRUE(s->agent_running());
  EXPECT_TRUE(s->worktree);
  s->set_worktree(Worktree{"/w/wt", "quorline/1", "/w/app"});
  EXPECT_EQ(s->cwd, "/w/wt/");
  EXPECT_FALSE(s->agent_running());  // restarted there; no program in this test
  EXPECT_EQ(s->status, SessionStatus::Exited);

  auto t = make(Provider::Claude);
  WorktreePlan plan;
  plan.project = "/w/app";
  t->set_worktree_plan(plan);
  EXPECT_FALSE(t->agent_running());
  EXPECT_EQ(t->status, SessionStatus::Idle);

  auto used = make(Provider::Claude);
  used->send_message("hi", {});
  used->set_worktree(Worktree{"/w/wt", "b", "/w/app"});
  EXPECT_FALSE(used->worktree);
  EXPECT_TRUE(used->agent_running());
}

TEST_F(Sending, RestoreAndSaveAgain) {
  SavedThread r;
  r.id = "1-2-3";
  r.instance = "claude";
  r.title = "T";
  r.project = "/w/app";
  r.cwd = "/w/app";
  r.permission_mode = "sideways";
  r.reasoning = "ultrathink";
  r.working = true;
  r.created = 5;
  r.updated = 6;
  r.last_message = 7;
  SavedItem::Tool tool;
  tool.id = "t1";
  tool.name = "AskUserQuestion";
  tool.input = parse(R"({"questions":[{"question":"Q?","options":[{"label":"A"}]}]})");
  tool.state = "running";
  tool.permission = "pending";
  tool.suggestions = {parse(R"({"type":"setMode","mode":"plan"})")};
  tool.answers = std::vector<std::optional<std::string>>{std::string("A")};
  r.items = {SavedItem{SavedItem::User{"hi", {"a.png"}, 9}}, SavedItem{tool},
             SavedItem{SavedItem::Question{"Pick", std::nullopt, {"x"}, false, std::nullopt}},
             SavedItem{SavedItem::Assistant{"done"}}};
  auto s = Session::restore(r, services());
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_FALSE(s->agent_running());
  EXPECT_TRUE(s->interrupted_turn);
  EXPECT_EQ(s->permission_mode, PermissionMode::Default);
  EXPECT_EQ(s->reasoning, ReasoningChoice::ultrathink());
  EXPECT_EQ(notices(*s), std::vector<std::string>{"The app stopped while this thread was working."});
  EXPECT_EQ(s->items[3].as<item::Assistant>()->shown, 4u);

  SavedThread back = s->to_record();
  EXPECT_FALSE(back.working);
  EXPECT_EQ(back.permission_mode, "default");
  EXPECT_EQ(back.reasoning, "ultrathink");
  const auto& t = std::get<SavedItem::Tool>(back.items[1].kind);
  EXPECT_EQ(t.state, "error");
  EXPECT_EQ(t.permission, "cancelled");
  EXPECT_TRUE(t.suggestions.empty());  // kept only while pending
  EXPECT_EQ(t.answers, tool.answers);
  EXPECT_EQ(std::get<SavedItem::Question>(back.items[2].kind).answer, "No answer");
  EXPECT_EQ(back.items.size(), 5u);
  // Saved again without a change, the record comes back the same.
  auto again = Session::restore(back, services());
  EXPECT_EQ(again->to_record().serialize().bytes, back.serialize().bytes);
}

}  // namespace
}  // namespace qc
