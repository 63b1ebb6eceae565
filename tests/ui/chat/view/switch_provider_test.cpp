// Choosing another agent's model in the picker: the choice the new thread gets, and the thread
// going on as a new thread of that agent in the same project, with the draft.
#include <gtest/gtest.h>

#include <fstream>

#include "catalog_fixture.h"
#include "support/event_pump.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/test_peers.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/switch_provider.h"
#include "ui/pickers/model_picker.h"
#include "workspace/workspace_fixture.h"

namespace qc::chat {
namespace {

using pickers::test::entry;
using pickers::test::model;
using L = ReasoningLevel;

catalog::ModelEntry offering(catalog::ModelEntry m, std::vector<ReasoningLevel> efforts, bool fast = false) {
  m.efforts = std::move(efforts);
  m.fast_mode = fast;
  return m;
}

TEST(SwitchProviderChoice, TakesTheModelAndKeepsWhatItCan) {
  const std::vector<catalog::CatalogEntry> entries = {
      entry("claude", Provider::Claude, "", true, {model("claude", "opus", "Opus", Provider::Claude)}),
      entry("pi", Provider::Pi, "", true, {}),
      entry("gone", Provider::Claude, "", false, {})};
  const auto pi_high = offering(model("pi", "a/b", "B", Provider::Pi), {L::Low, L::High});
  const auto pi_low = offering(model("pi", "a/c", "C", Provider::Pi), {L::Low});
  const auto pi_none = model("pi", "a/d", "D", Provider::Pi);
  const auto claude = offering(model("claude", "opus", "Opus", Provider::Claude), {L::High});
  struct Case {
    const char* what;
    std::string instance;
    Provider kind;
    ReasoningChoice reasoning;
    const catalog::ModelEntry& chosen;
    ReasoningChoice want;
  };
  const auto high = ReasoningChoice::of_level(L::High);
  const auto none = ReasoningChoice::default_choice();
  const std::vector<Case> cases = {
      {"a level the model offers stays", "claude", Provider::Claude, high, pi_high, high},
      {"a level it lacks falls back", "claude", Provider::Claude, high, pi_low, none},
      {"a model without levels", "claude", Provider::Claude, high, pi_none, none},
      {"ultrathink is Claude's alone", "claude", Provider::Claude, ReasoningChoice::ultrathink(), pi_high, none},
      {"ultrathink onto Claude stays", "pi", Provider::Pi, ReasoningChoice::ultrathink(), claude,
       ReasoningChoice::ultrathink()},
      {"the default stays", "claude", Provider::Claude, none, pi_high, none},
      {"from a turned-off instance", "gone", Provider::Claude, high, pi_high, high},
  };
  for (const auto& c : cases) {
    catalog::ModelChoice thread{c.instance, "sonnet", true, c.kind, PermissionMode::Plan, c.reasoning};
    const auto got = switch_provider_choice(thread, c.chosen, entries);
    EXPECT_EQ(got.instance, c.chosen.instance) << c.what;
    EXPECT_EQ(got.kind, c.chosen.kind) << c.what;
    EXPECT_EQ(got.model, std::optional(c.chosen.id)) << c.what;
    EXPECT_EQ(got.reasoning, c.want) << c.what;
    EXPECT_TRUE(got.fast_mode) << c.what << ": the fast-mode choice is kept";
    EXPECT_EQ(got.permission_mode, PermissionMode::Plan) << c.what;
  }
}

class SwitchProviderWorkspace : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path app = root.path() / "app";
  std::unique_ptr<Workspace> w;
  std::unique_ptr<catalog::Catalog> cat = chat::test::make_catalog();

  void SetUp() override {
    qc::test::ensure_app();
    std::filesystem::create_directories(app);
    AppState state;
    state.projects.push_back({app, "app", 1});
    write_state(state);
    w = std::make_unique<Workspace>(std::nullopt, services());
    w->start();
    jobs.wait_idle();
  }
  void TearDown() override { jobs.wait_idle(); }

  // A view of the thread wired as the window wires it, its draft typed.
  std::unique_ptr<ChatView> view_of(Session* s) {
    auto v = std::make_unique<ChatView>();
    v->set_workspace(w.get());
    v->set_catalog(cat.get());
    v->set_session(s);
    ChatView* raw = v.get();
    QObject::connect(raw, &ChatView::switchProvider, [raw](const QString& instance, const QString& m) {
      switch_provider(*raw, instance.toStdString(), m.toStdString());
    });
    raw->composer().set_text("port the lexer");
    raw->composer().add_attachments({app / "notes.md"});
    return v;
  }
  static void choose(ChatView& v, const catalog::ModelEntry& m) {
    auto* picker = qobject_cast<pickers::ModelPicker*>(v.controls().property("modelPicker").value<QObject*>());
    ASSERT_NE(picker, nullptr);
    picker->on_choose(m);
  }
};

TEST_F(SwitchProviderWorkspace, AnotherAgentsModelStartsANewThreadWithTheDraft) {
  for (const bool sent : {false, true}) {
    SCOPED_TRACE(sent ? "a thread with a conversation" : "an empty thread");
    Session* claude = w->new_thread(*w->find_project(app.string()));
    claude->fast_mode = true;
    if (sent) claude->items.push_back({item::User{"hello", {}, 1}});
    const std::string claude_id = claude->id;
    auto view = view_of(claude);
    choose(*view, pickers::test::model("pi", "openai/gpt-x", "GPT X", Provider::Pi));

    Session* pi = w->active();
    ASSERT_NE(pi, nullptr);
    ASSERT_NE(pi->id, claude_id);
    EXPECT_EQ(pi->provider, Provider::Pi);
    EXPECT_EQ(pi->instance, "pi");
    EXPECT_EQ(pi->model, std::optional<std::string>("openai/gpt-x"));
    EXPECT_TRUE(pi->fast_mode);
    EXPECT_EQ(pi->project, app.string());
    EXPECT_EQ(w->find_thread(claude_id) != nullptr, sent) << "only an empty thread gives way";
    EXPECT_EQ(view->composer().text(), "");
    EXPECT_TRUE(view->composer().attachments().empty());
    ChatView next;
    next.set_workspace(w.get());
    next.set_session(pi);
    EXPECT_EQ(next.composer().text(), "port the lexer");
    EXPECT_EQ(next.composer().attachments(), (std::vector<std::filesystem::path>{app / "notes.md"}));
  }
}

TEST_F(SwitchProviderWorkspace, OnlyTheShownThreadWithAKnownModelSwitches) {
  Session* shown = w->new_thread(*w->find_project(app.string()));
  shown->items.push_back({item::User{"hello", {}, 1}});
  auto view = view_of(shown);
  EXPECT_EQ(switch_provider(*view, "pi", "no/such-model"), nullptr);
  EXPECT_EQ(w->active(), shown);

  Session* other = w->new_thread(*w->find_project(app.string()));
  EXPECT_EQ(switch_provider(*view, "pi", "openai/gpt-x"), nullptr) << "its thread is not the active one";
  EXPECT_EQ(w->active(), other);
  EXPECT_EQ(view->composer().text(), "port the lexer") << "a refused switch keeps the draft";
}

std::vector<std::string> environ_of(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  const std::string all(std::istreambuf_iterator<char>(f), {});
  std::vector<std::string> out;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = std::min(all.find('\0', at), all.size());
    out.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A model of a second account of the same agent: a thread of its own on that instance, saved
// with the instance's id, whose real agent program runs with that instance's variables; the
// composer names the account.
TEST_F(SwitchProviderWorkspace, AnotherAccountOfTheSameAgentRunsItsOwnThread) {
  const auto peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  agents::test::TempTree tree;
  agents::test::StubModelServer stub(tree.path("requests.jsonl"));
  ASSERT_NE(stub.port(), 0) << stub.errors();
  ProviderInstance claude = qc::test::stub_claude(tree, peer.program, stub.url());
  claude.id = "claude";
  ProviderInstance work = claude;
  work.id = "work";
  work.name = "Claude Work";
  work.home = tree.dir("work-config");
  work.env.push_back({"QC_ACCOUNT", "work", false});
  const std::vector<ProviderInstance> instances = {claude, work};

  WorkspaceServices svc = services();
  svc.session_services = [this, instances, &tree] {
    SessionServices s = session_services();
    s.provider_instance = [instances](const std::string& id, Provider) {
      for (const auto& i : instances)
        if (i.id == id) return i;
      return ProviderInstance{};
    };
    s.launch.environment = process::Environment();
    s.launch.environment.set("HOME", tree.dir("home"));
    s.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    s.launch.environment.set("TMPDIR", tree.dir("tmp"));
    s.launch.environment.set("LANG", "C.UTF-8");
    s.launch.private_root = tree.dir("run");
    s.launch.secrets = [] {
      return std::map<std::string, std::string>{{"claude/ANTHROPIC_API_KEY", "sk-stub-key"},
                                                {"work/ANTHROPIC_API_KEY", "sk-stub-key"}};
    };
    return s;
  };
  w.reset();
  w = std::make_unique<Workspace>(std::nullopt, svc);
  w->start();
  jobs.wait_idle();

  Session* first = w->new_thread(*w->find_project(app.string()));
  ASSERT_EQ(first->instance, "claude");
  const std::string first_id = first->id;
  auto view = view_of(first);
  choose(*view, pickers::test::model("work", "haiku", "Haiku", Provider::Claude));

  Session* made = w->active();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->id, first_id) << "the thread only changed its model";
  EXPECT_EQ(made->instance, "work");
  EXPECT_EQ(made->provider, Provider::Claude);
  EXPECT_EQ(made->model, std::optional<std::string>("haiku"));
  EXPECT_EQ(made->to_record().instance, "work");
  EXPECT_EQ(w->find_thread(first_id), nullptr) << "the empty thread gave way";

  ChatView next;
  next.set_workspace(w.get());
  next.set_catalog(cat.get());
  next.set_session(made);
  EXPECT_EQ(next.composer().text(), "port the lexer");
  EXPECT_EQ(next.controls().chips().model_label.toStdString(), "Haiku \u00b7 Claude Work");

  // The agent that runs it is the Work account's.
  const std::string account = "QC_ACCOUNT=work";
  const std::string config = "CLAUDE_CONFIG_DIR=" + work.home;
  auto has = [](const std::vector<std::string>& env, const std::string& entry) {
    return std::find(env.begin(), env.end(), entry) != env.end();
  };
  ASSERT_TRUE(
      qc::test::pump_until([&] { return made->agent_pid() && has(environ_of(*made->agent_pid()), account); }, 60000))
      << (made->agent_pid() ? "the agent runs without the instance's variable" : "no agent started");
  EXPECT_TRUE(has(environ_of(*made->agent_pid()), config));
  for (const auto& r : stub.requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
}

}  // namespace
}  // namespace qc::chat
