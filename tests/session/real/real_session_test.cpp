// A session driving the real agent programs (installed from npm by scripts/install-test-peers.sh)
// against the local stub model server, headless; nothing leaves the machine.

#include <gtest/gtest.h>
#include <signal.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <fstream>
#include <iostream>

#include "agents/claude/claude_protocol.h"
#include "agents/launch/one_shot_run.h"
#include "jobs/jobs.h"
#include "process/run_capture.h"
#include "session/session.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "test_session_real";
  static char* argv[] = {name, nullptr};
  static auto* instance = QCoreApplication::instance() ? QCoreApplication::instance()
                                                       : new QCoreApplication(argc, argv);
  return *instance;
}

template <class Pred>
bool pump_until(Pred done, int ms = 60000) {
  QTimer tick;
  tick.start(20);
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

std::size_t count_turn_ends(const Session& s) {
  std::size_t n = 0;
  for (const auto& i : s.items) n += i.is<item::TurnEnd>();
  return n;
}

std::string transcript(const Session& s) {
  std::string out;
  for (const auto& i : s.items) out += item_to_saved(i).serialize() + "\n";
  return out;
}

std::optional<std::size_t> pending_permission(const Session& s) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const auto* t = s.items[i].as<item::Tool>();
        t && t->permission && t->permission->permission == PermissionState::Pending)
      return i;
  return std::nullopt;
}

std::string assistant_text(const Session& s) {
  std::string out;
  for (const auto& i : s.items)
    if (const auto* a = i.as<item::Assistant>()) out += a->text;
  return out;
}

std::optional<std::size_t> open_question(const Session& s) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const auto* q = s.items[i].as<item::Question>(); q && !q->answer) return i;
  return std::nullopt;
}

std::optional<std::size_t> tool_with_result(const Session& s, const std::string& text) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const auto* t = s.items[i].as<item::Tool>(); t && t->result && t->result->view().find(text) != std::string::npos)
      return i;
  return std::nullopt;
}

// The assistant text between the user item with that text and the next user item.
std::string reply_to(const Session& s, const std::string& prompt) {
  std::string out;
  bool in = false;
  for (const auto& i : s.items) {
    if (const auto* u = i.as<item::User>()) in = u->text == prompt;
    if (const auto* a = i.as<item::Assistant>(); a && in) out += a->text;
  }
  return out;
}

class RealSession : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<StubModelServer> stub;
  std::string project;
  std::string long_text;
  std::string path = "/usr/local/bin:/usr/bin:/bin";

  void pi_flow(const std::string& program);

  void SetUp() override {
    app();
    project = tree.dir("project");
    process::Command git;
    git.program = "/usr/bin/git";
    git.args = {"-C", project, "init", "-q"};
    git.env.set("PATH", "/usr/bin:/bin");
    process::run_capture(git, std::nullopt);
    for (int i = 0; i < 40; ++i) long_text += "Line " + std::to_string(i) + " of a long answer.\n\n";
    long_text += "```sh\necho done\n```\n";
    json::Value script = {
        {"rules",
         json::Value::array(
             {{{"marker", "Say hello"}, {"steps", json::Value::array({{{"text", "Hello from the stub."}}})}},
              // Title prompts end with the message; these markers sit at their end.
              {{"marker", "Say hello to the test.\n</message>"},
               {"steps", json::Value::array({{{"text", "Title: \"Greeting the test.\"\nmore"}}})}},
              {{"marker", "Overload the namer.\n</message>"},
               {"steps",
                json::Value::array(
                    {{{"error",
                       {{"status", 400}, {"type", "invalid_request_error"}, {"message", "no titles today"}}}}})}},
              {{"marker", "run the command"},
               {"steps", json::Value::array({{{"tool_use", json::Value::array({{{"name", "Bash"},
                                                                                {"input",
                                                                                 {{"command", "touch made-by-tool.txt"},
                                                                                  {"description", "Make a file"}}}}})}},
                                             {{"text", "Ran it."}}})}},
              {{"marker", "write the file"},
               {"steps",
                json::Value::array(
                    {{{"tool_use",
                       json::Value::array({{{"name", "Write"},
                                            {"input", {{"file_path", project + "/denied.txt"}, {"content", "no"}}}}})}},
                     {{"text", "Not written then."}}})}},
              {{"marker", "pi runs a command"},
               {"steps", json::Value::array(
                             {{{"tool_use", json::Value::array(
                                                {{{"name", "bash"}, {"input", {{"command", "echo from-pi-tool"}}}}})}},
                              {{"text", "Pi ran it."}}})}},
              {{"marker", "ask me"},
               {"steps",
                json::Value::array(
                    {{{"tool_use",
                       json::Value::array(
                           {{{"name", "AskUserQuestion"},
                             {"input",
                              {{"questions",
                                json::Value::array(
                                    {{{"question", "Which colour?"},
                                      {"header", "Colour"},
                                      {"multiSelect", false},
                                      {"options",
                                       json::Value::array({{{"label", "Red"}, {"description", "Warm"}},
                                                           {{"label", "Blue"}, {"description", "Cool"}}})}}})}}}}})}},
                     {{"text", "Got it."}}})}},
              {{"marker", "Let pi ask first"},
               {"steps", json::Value::array(
                             {{{"tool_use", json::Value::array(
                                                {{{"name", "bash"}, {"input", {{"command", "echo guarded-yes"}}}}})}},
                              {{"tool_use",
                                json::Value::array({{{"name", "bash"}, {"input", {{"command", "echo chosen-ran"}}}}})}},
                              {{"text", "Asked."}}})}},
              // A subagent call: the parent hands the helper its prompt, the helper answers it.
              {{"marker", "Delegate to a helper"},
               {"steps",
                json::Value::array({{{"tool_use", json::Value::array({{{"name", "Task"},
                                                                       {"input",
                                                                        {{"description", "Helper work"},
                                                                         {"prompt", "Do the helper subtask."},
                                                                         {"subagent_type", "general-purpose"}}}}})}},
                                    {{"text", "The helper is done."}}})}},
              {{"marker", "Do the helper subtask"},
               {"steps", json::Value::array({{{"text", "Helper subtask finished."}}})}},
              {{"marker", "Refuse this turn"},
               {"steps", json::Value::array({{{"error",
                                               {{"status", 400},
                                                {"type", "invalid_request_error"},
                                                {"message", "the stub refuses this turn"}}}}})}},
              {{"marker", "long answer"},
               {"steps", json::Value::array({{{"text", long_text}, {"chunks", 40}, {"delay_ms", 60}}})}}})}};
    std::ofstream(tree.path("script.json")) << json::write_compact(script);
    tree.file("pi-ext/ask.ts", 0644, R"(export default function (pi) {
  pi.on("tool_call", async (event, ctx) => {
    if (event.toolName !== "bash") return undefined;
    const command = String((event.input && event.input.command) || "");
    if (command.includes("guarded")) {
      const ok = await ctx.ui.confirm("Run it?", command);
      if (!ok) return { block: true, reason: "Blocked by the user" };
    }
    if (command.includes("chosen")) {
      const choice = await ctx.ui.select("Run this one?", ["run", "skip"]);
      if (choice !== "run") return { block: true, reason: "Skipped by the user" };
    }
    return undefined;
  });
}
)");
    stub = std::make_unique<StubModelServer>(tree.path("requests.jsonl"), tree.path("script.json"));
    ASSERT_NE(stub->port(), 0) << stub->errors();
  }

  // The requests whose latest user text holds the marker. Each reply has a message id of its
  // own, so a tool's result comes in a user message of its own, without text, after the prompt.
  std::vector<json::Value> requests_with(const std::string& marker) {
    std::vector<json::Value> out;
    for (auto& r : stub->requests()) {
      std::string latest;
      for (const auto& text : r.value("user_texts", json::Value::array()))
        if (text.is_string() && !text.get<std::string>().empty()) latest = text.get<std::string>();
      if (latest.find(marker) != std::string::npos) out.push_back(r);
    }
    return out;
  }

  // With QC_RECORD_FIXTURES set to a folder, the agent's output is written there as
  // <name>.jsonl, one event a line, for the replay tests.
  std::shared_ptr<std::ofstream> recording;
  void record_as(const std::string& name) {
    const char* dir = std::getenv("QC_RECORD_FIXTURES");
    if (dir && *dir) recording = std::make_shared<std::ofstream>(std::string(dir) + "/" + name + ".jsonl");
  }

  SessionServices services(const ProviderInstance& instance) {
    SessionServices s;
    s.launch.whole_messages = bool(recording);
    if (recording)
      s.observe_event = [out = recording](const agents::AgentEvent& e) {
        using Kind = agents::AgentEvent::Kind;
        json::Value line = json::Value::object();
        if (e.kind == Kind::Json) line["json"] = e.json;
        if (e.kind == Kind::Line) line["line"] = e.line;
        if (e.kind == Kind::Exited) line["exited"] = e.exit_code ? json::Value(*e.exit_code) : json::Value();
        *out << json::write_compact(line) << "\n";
      };
    s.provider_instance = [instance](const std::string&, Provider) { return instance; };
    s.streaming = [] { return Streaming::Paragraphs; };
    s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
    s.launch.environment = process::Environment();
    s.launch.environment.set("HOME", tree.dir("home"));
    s.launch.environment.set("PATH", path);
    s.launch.pi_extension_path = [file = tree.path("pi-ext/ask.ts")] { return std::optional<std::string>(file); };
    s.launch.environment.set("TMPDIR", tree.dir("tmp"));
    s.launch.environment.set("LANG", "C.UTF-8");
    s.launch.private_root = tree.dir("run");
    s.launch.secrets = ::qc::test::stub_secrets(instance.id);
    return s;
  }

  ProviderInstance claude_instance(const std::string& program) {
    return ::qc::test::stub_claude(tree, program, stub->url());
  }

  // Priced, so that turns have a cost.
  ProviderInstance pi_instance(const std::string& program) {
    return ::qc::test::stub_pi(tree, program, stub->url(), /*priced=*/true);
  }

  std::unique_ptr<Session> start(const ProviderInstance& instance, std::string model) {
    ThreadSetup setup;
    setup.instance = instance.id;
    setup.project = project;
    setup.provider = instance.kind;
    setup.model = std::move(model);
    auto s = Session::create_local(setup, services(instance));
    EXPECT_TRUE(s->agent_running()) << transcript(*s);
    return s;
  }

  // Sends and waits for the turn's end.
  bool turn(Session& s, const std::string& text, std::size_t turn_ends_after) {
    s.send_message(text, {});
    return pump_until([&] { return count_turn_ends(s) >= turn_ends_after || s.status == SessionStatus::Exited; });
  }

  std::string requests_text() {
    std::string out;
    for (const auto& r : stub->requests()) out += r.dump() + "\n";
    return out;
  }

  void expect_nothing_left_the_machine() {
    for (const auto& r : stub->requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  }
};

TEST_F(RealSession, ClaudeTurnsToolsInterruptQueueAndResume) {
  auto peer = test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  record_as("claude");
  auto s = start(claude_instance(peer.program), "claude-stub-model");
  ASSERT_TRUE(pump_until([&] { return s->status != SessionStatus::Starting; })) << transcript(*s);
  ASSERT_EQ(s->status, SessionStatus::Idle) << transcript(*s);

  // A plain turn.
  ASSERT_TRUE(turn(*s, "Say hello to the test.", 1)) << transcript(*s);
  EXPECT_NE(assistant_text(*s).find("Hello from the stub."), std::string::npos) << transcript(*s);
  ASSERT_TRUE(s->resume_id.has_value());
  const std::string conversation = *s->resume_id;
  std::cout << "claude total_cost_usd after one turn: "
            << dynamic_cast<claude::ClaudeProtocol&>(s->protocol()).last_reported_cost << "\n";

  // A tool that needs permission, allowed.
  s->send_message("Please run the command.", {});
  ASSERT_TRUE(pump_until([&] { return pending_permission(*s).has_value() || s->status != SessionStatus::Working; }))
      << transcript(*s);
  auto asked = pending_permission(*s);
  ASSERT_TRUE(asked) << transcript(*s);
  EXPECT_EQ(s->items[*asked].as<item::Tool>()->name, "Bash");
  s->answer_permission(*asked, PermissionDecision::Allow);
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 2; })) << transcript(*s);
  EXPECT_TRUE(std::filesystem::exists(project + "/made-by-tool.txt"));
  EXPECT_EQ(s->items[*asked].as<item::Tool>()->state, ToolState::Done) << transcript(*s);

  // One denied.
  s->send_message("Now write the file.", {});
  ASSERT_TRUE(pump_until([&] { return pending_permission(*s).has_value() || s->status != SessionStatus::Working; }));
  asked = pending_permission(*s);
  ASSERT_TRUE(asked) << transcript(*s);
  s->answer_permission(*asked, PermissionDecision::Deny);
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 3; })) << transcript(*s) << requests_text();
  EXPECT_FALSE(std::filesystem::exists(project + "/denied.txt"));
  EXPECT_EQ(s->items[*asked].as<item::Tool>()->state, ToolState::Error);
  bool denial_reached_model = false;
  for (auto& r : requests_with("write the file"))
    for (auto& result : r["tool_results"]) denial_reached_model |= result["is_error"] == true;
  EXPECT_TRUE(denial_reached_model);

  // A question answered.
  s->send_message("Please ask me.", {});
  ASSERT_TRUE(pump_until([&] { return pending_permission(*s).has_value() || s->status != SessionStatus::Working; }));
  asked = pending_permission(*s);
  ASSERT_TRUE(asked) << transcript(*s);
  ASSERT_TRUE(s->items[*asked].as<item::Tool>()->questions) << transcript(*s);
  EXPECT_TRUE(s->toggle_question_option(*asked, 1));
  s->advance_question(*asked);
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 4; })) << transcript(*s);
  bool answer_reached_model = false;
  for (auto& r : requests_with("ask me"))
    for (auto& result : r["tool_results"])
      answer_reached_model |= result["text"].dump().find("Blue") != std::string::npos;
  EXPECT_TRUE(answer_reached_model) << requests_text();

  // A model change on the running agent.
  s->set_model("claude-stub-other");
  ASSERT_TRUE(turn(*s, "Say hello with the other model.", 5)) << transcript(*s);
  auto other = requests_with("other model");
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(other.back()["model"], "claude-stub-other");

  // An interrupt mid-stream, with a follow-up queued behind it.
  s->send_message("Give a long answer.", {});
  ASSERT_TRUE(pump_until([&] { return assistant_text(*s).find("Line 3 ") != std::string::npos; })) << transcript(*s);
  s->submit("Say hello after the interrupt.", {});
  EXPECT_EQ(s->queue.size(), 1u);
  s->interrupt();
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 7; }, 90000)) << transcript(*s);
  EXPECT_TRUE(s->queue.empty());
  EXPECT_EQ(reply_to(*s, "Give a long answer.").find("Line 39 "), std::string::npos) << "the long answer was not cut";
  EXPECT_FALSE(requests_with("after the interrupt").empty());

  // Restart: the next message resumes the same conversation in a new process.
  EXPECT_TRUE(s->restart_agent());
  EXPECT_FALSE(s->agent_running());
  ASSERT_TRUE(turn(*s, "Say hello once more.", 8)) << transcript(*s);
  EXPECT_EQ(s->resume_id, conversation);
  auto resumed = requests_with("once more");
  ASSERT_FALSE(resumed.empty());
  EXPECT_GT(resumed.back()["messages"].get<int>(), 2) << "the conversation was not resumed";

  // Killed from outside: the exit notice says so.
  ASSERT_TRUE(s->agent_pid());
  ::kill(*s->agent_pid(), SIGKILL);
  ASSERT_TRUE(pump_until([&] { return s->status == SessionStatus::Exited; })) << transcript(*s);
  const auto* last = s->items.back().as<item::Notice>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->error);
  EXPECT_NE(last->text.find("Send a message to restart it."), std::string::npos) << last->text;
  std::cout << "claude total cost " << s->total_cost << "\n" << transcript(*s);
  expect_nothing_left_the_machine();
}

TEST_F(RealSession, ClaudeSubagentAndAModelError) {
  auto peer = test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  record_as("claude-task");
  auto s = start(claude_instance(peer.program), "claude-stub-model");
  ASSERT_TRUE(pump_until([&] { return s->status != SessionStatus::Starting; })) << transcript(*s);

  // The subagent's own messages come tagged with the parent call; the thread keeps its own
  // conversation to resume.
  s->send_message("Delegate to a helper, please.", {});
  ASSERT_TRUE(pump_until([&] {
    if (auto asked = pending_permission(*s)) s->answer_permission(*asked, PermissionDecision::Allow);
    return count_turn_ends(*s) >= 1 || s->status == SessionStatus::Exited;
  })) << transcript(*s);
  const auto conversation = s->resume_id;
  ASSERT_TRUE(conversation) << transcript(*s);
  const item::Tool* task = nullptr;
  for (const auto& i : s->items)
    if (const auto* t = i.as<item::Tool>(); t && t->subagent) task = t;
  ASSERT_TRUE(task) << transcript(*s) << requests_text();
  EXPECT_EQ(task->name, "Task");
  EXPECT_EQ(task->state, ToolState::Done) << transcript(*s);
  EXPECT_NE(reply_to(*s, "Delegate to a helper, please.").find("The helper is done."), std::string::npos)
      << transcript(*s);

  // The model refuses a turn: the thread says so and goes idle. This Claude Rido runs the
  // helper in the background; its end arrives as a task notification meanwhile, and may take a
  // turn of its own before the refused one, so the test waits for both rather than counting turns.
  s->send_message("Refuse this turn.", {});
  const auto refused = [&] {
    for (const auto& i : s->items)
      if (const auto* n = i.as<item::Notice>();
          n && n->error && n->text.find("the stub refuses this turn") != std::string::npos)
        return true;
    return false;
  };
  const auto helper_finished = [&] {
    for (const auto& i : s->items)
      if (const auto* e = i.as<item::TaskEvent>();
          e && e->summary.find("Helper subtask finished.") != std::string::npos)
        return true;
    return false;
  };
  ASSERT_TRUE(pump_until([&] {
    return (refused() && helper_finished() && s->status == SessionStatus::Idle) || s->status == SessionStatus::Exited;
  })) << transcript(*s);
  EXPECT_EQ(s->status, SessionStatus::Idle) << transcript(*s);
  EXPECT_EQ(s->resume_id, conversation);
  std::cout << transcript(*s);
  expect_nothing_left_the_machine();
}

// Either Pi line: the 0.74 one ends a turn with agent_end only, the current one with
// agent_settled; a turn of either must end, and an extension's questions reach the user.
void RealSession::pi_flow(const std::string& program) {
  auto s = start(pi_instance(program), "stub/stub-model");
  ASSERT_TRUE(pump_until([&] { return s->status != SessionStatus::Starting; })) << transcript(*s);
  ASSERT_EQ(s->status, SessionStatus::Idle) << transcript(*s);
  ASSERT_TRUE(s->resume_id.has_value()) << "get_state named no session";
  EXPECT_EQ(s->active_model, "stub/stub-model");

  ASSERT_TRUE(turn(*s, "Say hello to the test.", 1)) << transcript(*s);
  EXPECT_NE(assistant_text(*s).find("Hello from the stub."), std::string::npos) << transcript(*s);

  ASSERT_TRUE(turn(*s, "Now pi runs a command.", 2)) << transcript(*s);
  auto tool = tool_with_result(*s, "from-pi-tool");
  ASSERT_TRUE(tool) << transcript(*s);
  EXPECT_EQ(s->items[*tool].as<item::Tool>()->name, "bash");

  // The extension asks before its commands run: confirmed, then a choice that skips.
  s->send_message("Let pi ask first.", {});
  ASSERT_TRUE(pump_until([&] { return open_question(*s).has_value() || count_turn_ends(*s) >= 3; })) << transcript(*s);
  auto question = open_question(*s);
  ASSERT_TRUE(question) << transcript(*s);
  EXPECT_TRUE(s->items[*question].as<item::Question>()->confirm);
  s->choose_question_option(*question, 0);
  ASSERT_TRUE(pump_until([&] { return open_question(*s).has_value() || count_turn_ends(*s) >= 3; })) << transcript(*s);
  question = open_question(*s);
  ASSERT_TRUE(question) << transcript(*s);
  EXPECT_EQ(s->items[*question].as<item::Question>()->options, (std::vector<std::string>{"run", "skip"}));
  s->choose_question_option(*question, 1);
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 3; })) << transcript(*s);
  EXPECT_TRUE(tool_with_result(*s, "guarded-yes")) << transcript(*s);
  EXPECT_FALSE(tool_with_result(*s, "chosen-ran")) << transcript(*s);

  s->send_message("Give a long answer.", {});
  ASSERT_TRUE(pump_until([&] { return assistant_text(*s).find("Line 3 ") != std::string::npos; })) << transcript(*s);
  s->submit("Say hello after the interrupt.", {});
  s->interrupt();
  ASSERT_TRUE(pump_until([&] { return count_turn_ends(*s) >= 5; }, 90000)) << transcript(*s);
  EXPECT_TRUE(s->queue.empty());
  EXPECT_EQ(reply_to(*s, "Give a long answer.").find("Line 39 "), std::string::npos) << "the long answer was not cut";
  EXPECT_FALSE(requests_with("after the interrupt").empty());

  const auto session_file = s->resume_id;
  EXPECT_TRUE(s->restart_agent());
  ASSERT_TRUE(turn(*s, "Say hello once more.", 6)) << transcript(*s);
  EXPECT_EQ(s->resume_id, session_file);
  auto resumed = requests_with("once more");
  ASSERT_FALSE(resumed.empty());
  EXPECT_GT(resumed.back()["messages"].get<int>(), 2) << "the conversation was not resumed";
  std::cout << "pi total cost " << s->total_cost << "\n" << transcript(*s);
  expect_nothing_left_the_machine();
}

TEST_F(RealSession, PiOfTheNode20Line) {
  auto peer = test::pi_peer();
  REQUIRE_PEER(peer, "Pi");
  record_as("pi-0.74");
  pi_flow(peer.program);
}

TEST_F(RealSession, CurrentPiOnNode22) {
  auto peer = test::pi_current_peer();
  REQUIRE_PEER(peer, "The current Pi");
  path = test::node22_bin_dir() + ":" + path;
  record_as("pi-current");
  pi_flow(peer.program);
}

TEST_F(RealSession, TitlesComeFromTheRealOneShot) {
  auto peer = test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  const ProviderInstance instance = claude_instance(peer.program);
  jobs::Jobs jobs;
  SessionServices with_titles = services(instance);
  with_titles.jobs = &jobs;
  with_titles.text_model_is_empty = [](const std::string&) { return false; };
  with_titles.one_shot = [instance, env = with_titles.launch.environment, secrets = with_titles.launch.secrets](
                             const std::filesystem::path&, const std::string& prompt) {
    return agents::run_one_shot(instance, "haiku", std::nullopt, prompt, env, secrets);
  };
  ThreadSetup setup;
  setup.instance = instance.id;
  setup.project = project;
  setup.provider = instance.kind;
  setup.model = "claude-stub-model";

  // The first message: its provisional title at once, then the model's, cleaned.
  auto s = Session::create_local(setup, with_titles);
  ASSERT_TRUE(pump_until([&] { return s->status != SessionStatus::Starting; })) << transcript(*s);
  s->send_message("Say hello to the test.", {});
  EXPECT_EQ(s->title, "Say hello to the test.");
  ASSERT_TRUE(pump_until([&] { return s->title == "Greeting the test" && count_turn_ends(*s) >= 1; }))
      << s->title << "\n"
      << transcript(*s);
  EXPECT_FALSE(s->title_custom);

  // A failing model answer leaves the title as it was.
  Session other("t-title", setup, 0, with_titles);
  item::User first;
  first.text = "Overload the namer.";
  other.items.push_back({std::move(first)});
  other.title = "Provisional";
  other.regenerate_title();
  ASSERT_TRUE(other.regenerating_title);
  ASSERT_TRUE(pump_until([&] { return !other.regenerating_title; }));
  EXPECT_EQ(other.title, "Provisional");
  EXPECT_FALSE(requests_with("Overload the namer.\n</message>").empty()) << requests_text();
  expect_nothing_left_the_machine();
}

}  // namespace
}  // namespace qc
