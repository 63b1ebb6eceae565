// Choosing another agent's model in the picker: the choice the new thread gets, and the thread
// going on as a new thread of that agent in the same project, with the draft.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "support/event_pump.h"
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

}  // namespace
}  // namespace qc::chat
