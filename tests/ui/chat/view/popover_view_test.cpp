// The chat view's popovers over a real session: the workspace choices with the previous
// worktree (over a real workspace) and Ctrl+Shift+L, the usage popover's rows and what they
// write, "Compact context", the one stash the dock draws, and a plan implemented in a new thread.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "listening_workspace.h"
#include "ui/chat/dock/dock_model.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "view_fixture.h"
#include "workspace/workspace_environments.h"

namespace qc::chat {
namespace {

using test::ViewFixture;

struct ViewOverWorkspace : test::ListeningWorkspace {
  std::filesystem::path app = root.path() / "app";
  std::filesystem::path old_tree = root.path() / "wt-old";
  Worktree old{old_tree, "feat/old", app};
  Settings settings;

  std::unique_ptr<Workspace> open() {
    std::filesystem::create_directories(app);
    std::filesystem::create_directories(old_tree);
    AppState state;
    state.projects = {{app, "app", 1}};
    write_state(state);
    SavedThread t = qc::test::thread_record("old", app.string());
    t.worktree = old;
    write_thread(t);
    write_thread(qc::test::thread_record("sent", app.string()));
    return start_listening();
  }
  void attach(ChatView& view, Workspace& w, Session* s) {
    view.set_settings_reader([this] { return settings; });
    view.set_workspace(&w);
    view.set_session(s);
  }
};

TEST_F(ViewOverWorkspace, ThePreviousWorktreeFromTheMenuAndByKey) {
  auto w = open();
  const auto project = w->find_project(app.string());
  ASSERT_TRUE(project);
  Session* draft = w->new_thread(*project);
  ASSERT_NE(draft, nullptr);
  ASSERT_TRUE(draft->items.empty());
  ChatView view;
  attach(view, *w, draft);

  // The candidate is looked up only while the menu is open.
  EXPECT_FALSE(view.strip().workspace_menu().previous);
  view.set_popover_open(ComposerPopover::Workspace, true);
  WorkspaceMenu menu = view.strip().workspace_menu();
  EXPECT_TRUE(menu.previous);
  EXPECT_EQ(menu.previous_branch, "feat/old");
  EXPECT_EQ(menu.local_label, "Current checkout");
  EXPECT_TRUE(menu.local_selected);
  EXPECT_FALSE(menu.worktree_selected);

  QSignalSpy focus(&view, &ChatView::focusComposer);
  view.strip().chooseWorkspaceRow("workspace-previous");
  EXPECT_FALSE(view.open_popover());
  EXPECT_GE(focus.count(), 1);
  EXPECT_EQ(draft->worktree, old);
  EXPECT_FALSE(draft->worktree_plan);

  // Adopted: the first row says so and the same worktree is no longer offered.
  view.set_popover_open(ComposerPopover::Workspace, true);
  menu = view.strip().workspace_menu();
  EXPECT_EQ(menu.local_label, "Current worktree");
  EXPECT_EQ(menu.local_icon, "icons/folder-git.svg");
  EXPECT_FALSE(menu.worktree_selected);
  EXPECT_FALSE(menu.previous);

  // "New worktree" drops the adopted one and leaves a plan.
  view.strip().chooseWorkspaceRow("workspace-worktree");
  EXPECT_FALSE(draft->worktree);
  ASSERT_TRUE(draft->worktree_plan);
  EXPECT_TRUE(view.strip().workspace_menu().worktree_selected);
  EXPECT_FALSE(view.strip().workspace_menu().local_selected);

  // Ctrl+Shift+L takes the previous worktree back.
  EXPECT_TRUE(view.actions()->run(actions::ComposerPreviousWorktree()));
  EXPECT_EQ(draft->worktree, old);
  EXPECT_FALSE(draft->worktree_plan);
}

TEST_F(ViewOverWorkspace, ThePreviousWorktreeKeyDoesNothingOnceAThreadHasMessages) {
  auto w = open();
  Session* sent = w->find_thread("sent");
  ASSERT_NE(sent, nullptr);
  ASSERT_TRUE(sent->has_items());  // read from its file once a view shows it
  ChatView view;
  attach(view, *w, sent);
  view.actions()->run(actions::ComposerPreviousWorktree());
  EXPECT_FALSE(sent->worktree);
}

TEST_F(ViewOverWorkspace, TheEnvironmentListOfThisDeviceOnly) {
  auto w = open();
  Session* draft = w->new_thread(*w->find_project(app.string()));
  ChatView view;
  attach(view, *w, draft);
  EXPECT_TRUE(view.strip().environment_choices().isEmpty()) << "built only while its popover is open";
  view.set_popover_open(ComposerPopover::Environment, true);
  const QList<EnvironmentChoice> rows = view.strip().environment_choices();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].selected);
  EXPECT_TRUE(rows[0].enabled);
  EXPECT_EQ(rows[0].icon, "icons/laptop.svg");
  // Choosing the current machine keeps the thread where it is.
  const auto before = w->threads().size();
  view.strip().chooseEnvironmentRow(0);
  EXPECT_FALSE(view.open_popover());
  EXPECT_EQ(w->active(), draft);
  EXPECT_EQ(w->threads().size(), before);
}

// A linked machine that names its one environment.
class NamedEnvironment final : public LinkedEnvironments {
 public:
  std::vector<LinkedEnvironment> environments() const override { return {}; }
  void send_update_settings(const std::string&, const SettingsPatch&) override {}
  void apply_to_offered(const std::string&, const SettingsPatch&) override {}
  void list_folders(const std::string&, const std::string&) override {}
  std::string environment_label(const std::string& id) const override { return id == "remote-1" ? "Studio" : id; }
};

TEST_F(ViewOverWorkspace, TheStripNamesALinkedMachineByItsLabelNotItsId) {
  auto w = open();
  NamedEnvironment linked;
  w->environments().set_linked_environments(&linked);
  ThreadSetup setup;
  setup.instance = "claude";
  setup.project = "/srv/app";
  Session* mirror = w->add_thread(w->ensure_remote_project("remote-1", "/srv/app"),
                                  std::make_unique<Session>("host-1", setup, 1000, SessionServices{}));
  ChatView view;
  attach(view, *w, mirror);
  EXPECT_EQ(view.strip().facts().environment, std::optional<std::string>("Studio"));
  EXPECT_EQ(view.strip().bar().environment.label, "Studio");
  w->environments().set_linked_environments(nullptr);
}

// A plan approval waiting on a thread whose agent input is recorded.
std::size_t push_plan(Session& s, json::Value input, std::shared_ptr<std::vector<std::string>>& written) {
  test::CountingInput agent;
  written = agent.lines;
  s.attach_agent(std::make_unique<test::CountingInput>(agent));
  const std::size_t i = s.push_tool_item("tool-plan", "ExitPlanMode", input);
  s.items[i].as<item::Tool>()->permission =
      PermissionRequest{"req-plan", std::move(input), {}, PermissionState::Pending};
  s.notify();
  return i;
}

const item::User* first_user(const Session& s) {
  for (const auto& i : s.items)
    if (const auto* u = i.as<item::User>()) return u;
  return nullptr;
}

TEST_F(ViewOverWorkspace, APlanImplementedInANewThreadOfTheSameProject) {
  struct Case {
    const char* name;
    json::Value input;
    std::string message;
  } cases[] = {
      {"a text plan", {{"plan", "1. Parse\n2. Test"}}, "Implement this plan:\n\n1. Parse\n2. Test"},
      {"no plan field", json::Value::object(), "Implement this plan:\n\n"},
      {"a plan that is no text", {{"plan", 7}}, "Implement this plan:\n\n"},
  };
  auto w = open();
  const auto project = w->find_project(app.string());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session* source = w->find_thread("sent");
    ASSERT_NE(source, nullptr);
    w->focus_thread(*project, source);
    std::shared_ptr<std::vector<std::string>> written;
    const std::size_t k = push_plan(*source, c.input, written);
    ChatView view;
    attach(view, *w, source);
    QSignalSpy asked(&view, &ChatView::implementPlanRequested);

    view.footer().implementPlanInNewThread();
    // Denied here (the agent heard it), and the plan went to a new active thread of the project.
    EXPECT_EQ(source->items[k].as<item::Tool>()->permission->permission, PermissionState::Denied);
    ASSERT_FALSE(written->empty());
    EXPECT_NE(written->back().find("req-plan"), std::string::npos);
    ASSERT_EQ(asked.count(), 1);
    Session* made = w->active();
    ASSERT_NE(made, source);
    EXPECT_EQ(w->project_of(made), project);
    const item::User* sent = first_user(*made);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text, c.message);
    source->items.erase(source->items.begin() + static_cast<std::ptrdiff_t>(k));
    source->notify();
  }
}

TEST_F(ViewOverWorkspace, APlanNoLongerAwaitingStartsNoThread) {
  auto w = open();
  Session* source = w->find_thread("sent");
  w->focus_thread(*w->find_project(app.string()), source);
  std::shared_ptr<std::vector<std::string>> written;
  const std::size_t k = push_plan(*source, {{"plan", "x"}}, written);
  source->items[k].as<item::Tool>()->permission->permission = PermissionState::Allowed;
  ChatView view;
  attach(view, *w, source);
  view.composer().implement_plan_in_new_thread(k);
  view.composer().implement_plan_in_new_thread(k + 5);  // no such item
  EXPECT_EQ(w->active(), source);
  EXPECT_TRUE(written->empty());
}

TEST_F(ViewOverWorkspace, ASettingsChangeReachesAnOpenView) {
  auto w = open();
  Session* draft = w->new_thread(*w->find_project(app.string()));
  ChatView view;
  attach(view, *w, draft);
  QTextDocument& doc = *view.composer().document();
  view.composer().set_text("# Title");
  ASSERT_FALSE(doc.firstBlock().layout()->formats().isEmpty()) << "styled while rich_composer is on";
  settings.rich_composer = false;
  w->settings_changed({"theme_mode"});
  EXPECT_FALSE(doc.firstBlock().layout()->formats().isEmpty()) << "another key leaves the styling alone";
  w->settings_changed({"rich_composer"});
  EXPECT_TRUE(doc.firstBlock().layout()->formats().isEmpty()) << "plain once the setting is off";
}

TEST(ChatViewStrip, ThePullRequestBadgeOpensOnlyAWebAddress) {
  ViewFixture f;
  std::vector<std::string> opened;
  f.view.strip().open_url = [&](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  };
  EXPECT_FALSE(f.view.strip().openPullRequest());  // none yet
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://forge.example/acme/app/pull/7", true},
               {"http://forge.example/acme/app/pull/7", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"-https://forge.example/x", false},
               {"https:///no-host", false}};
  for (const auto& c : cases) {
    f.session->pull_request = PullRequest{7, c.url, "OPEN"};
    opened.clear();
    EXPECT_EQ(f.view.strip().openPullRequest(), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

struct UsageFixture : ViewFixture {
  UsageFixture() {
    settings.usage_bar = UsageBar::Claude;
    view.set_settings_writer([this](const std::function<void(Settings&)>& change) { change(settings); });
  }
};

TEST(ChatViewUsage, SourceRowsWriteTheSettingAndCloseTheirPopover) {
  UsageFixture f;
  EXPECT_TRUE(f.view.usage().panel().title.isEmpty()) << "built only while open";
  f.view.set_popover_open(ComposerPopover::Usage, true);
  UsagePanel p = f.view.usage().panel();
  EXPECT_EQ(p.title, "Claude plan limits");
  EXPECT_EQ(f.view.usage().line().limits_tooltip, "") << "the open popover is not covered by the button's tooltip";
  EXPECT_EQ(p.message, "Checking…");  // no catalog has answered
  EXPECT_TRUE(p.claude_selected);
  EXPECT_FALSE(p.codex_selected);

  QSignalSpy focus(&f.view, &ChatView::focusComposer);
  f.view.usage().chooseUsageRow("usage-source-Codex");
  EXPECT_EQ(f.settings.usage_bar, UsageBar::Codex);
  EXPECT_FALSE(f.view.open_popover());
  EXPECT_EQ(focus.count(), 1);
  EXPECT_EQ(f.view.usage().line().limits_tooltip, "Codex plan limits · click for details");
  EXPECT_EQ(f.view.usage().line().limits_label, "Codex limits…") << "no Codex reading yet";

  // Chosen while another popover is open: that one stays.
  f.view.set_popover_open(ComposerPopover::Model, true);
  f.view.usage().chooseUsageRow("usage-source-Claude");
  EXPECT_EQ(f.settings.usage_bar, UsageBar::Claude);
  EXPECT_EQ(f.view.open_popover(), ComposerPopover::Model);

  f.view.set_popover_open(ComposerPopover::Usage, true);
  f.view.usage().chooseUsageRow("usage-bar-hide");
  EXPECT_EQ(f.settings.usage_bar, UsageBar::Off);
  EXPECT_FALSE(f.view.open_popover());
  EXPECT_FALSE(f.view.usage().line().shown);
  f.view.usage().chooseUsageRow("usage-source-Nobody");
  EXPECT_EQ(f.settings.usage_bar, UsageBar::Off);
}

TEST(ChatViewUsage, TheContextCardAndCompactContext) {
  ViewFixture f;
  f.session->context_tokens = 500;
  f.session->context_window = 0;  // unknown, not 1
  f.session->total_cost = 0.004;
  ComposerFooter m = f.view.footer().buttons();
  EXPECT_EQ(m.card_usage, "500");
  EXPECT_EQ(m.card_cost, "USD 0.0040");
  EXPECT_DOUBLE_EQ(m.context_ring, 0.01) << "any reported usage shows on the ring";
  // The meter is muted until the window is nearly full, then red.
  const metal::Palette& palette = f.view.palette();
  EXPECT_EQ(m.meter_color, metal::to_qcolor(metal::with_alpha(palette.text_muted, 0.72f)));
  f.session->context_window = 200000;
  f.session->context_tokens = 180001;
  m = f.view.footer().buttons();
  EXPECT_TRUE(m.context_danger);
  EXPECT_EQ(m.meter_color, metal::to_qcolor(palette.danger_text));
  f.session->context_tokens.reset();
  EXPECT_DOUBLE_EQ(f.view.footer().buttons().context_ring, 0.0);

  f.view.footer().compactContext();
  ASSERT_EQ(f.user_items(), 1u);
  EXPECT_EQ(f.session->items.back().as<item::User>()->text, "/compact");
}

TEST(ChatViewFooter, QuestionButtonsStepThroughAMultiQuestionPrompt) {
  ViewFixture f;
  std::vector<AskQuestion> questions(3, AskQuestion{"Q?", "", {{"a", std::nullopt}, {"b", std::nullopt}}, false});
  item::Tool tool;
  tool.id = "toolu_1";
  tool.name = "AskUserQuestion";
  tool.questions = QuestionSet(std::move(questions));
  tool.permission = PermissionRequest{"req-1", {}, {}, PermissionState::Pending};
  f.session->items.push_back(TimelineItem{std::move(tool)});
  f.session->notify();
  auto set = [&]() -> QuestionSet& { return *f.session->items[0].as<item::Tool>()->questions; };

  ComposerFooter m = f.view.footer().buttons();
  ASSERT_TRUE(m.advance_shown);
  EXPECT_FALSE(m.send_shown);
  EXPECT_FALSE(m.stop_shown);
  EXPECT_FALSE(m.attach_shown);
  EXPECT_FALSE(m.previous_shown);
  EXPECT_EQ(m.advance_label, "Next question");
  EXPECT_FALSE(m.advance_enabled) << "unanswered";
  f.view.footer().advanceQuestion();
  EXPECT_EQ(set().shown, 0u);

  // Typed text answers the current question; the advance moves on.
  f.type("my own");
  EXPECT_TRUE(f.view.footer().buttons().advance_enabled);
  f.view.footer().advanceQuestion();
  EXPECT_EQ(set().shown, 1u);
  m = f.view.footer().buttons();
  EXPECT_TRUE(m.previous_shown);
  EXPECT_EQ(m.previous_label, "Previous");
  EXPECT_EQ(m.previous_icon, "");
  // Narrow, both buttons shorten; the previous one keeps its words as a tooltip.
  f.view.controls().set_width(619);
  m = f.view.footer().buttons();
  EXPECT_EQ(m.advance_label, "Next");
  EXPECT_EQ(m.previous_label, "");
  EXPECT_EQ(m.previous_icon, "icons/chevron-left.svg");
  EXPECT_EQ(m.previous_tooltip, "Previous question");
  f.view.controls().set_width(620);
  EXPECT_EQ(f.view.footer().buttons().advance_label, "Next question");

  f.view.footer().previousQuestion();
  EXPECT_EQ(set().shown, 0u);
  f.view.footer().previousQuestion();  // already the first: nothing
  EXPECT_EQ(set().shown, 0u);
  set().shown = 2;
  set().chosen[1] = {0};
  f.session->notify();
  m = f.view.footer().buttons();
  EXPECT_EQ(m.advance_label, "Submit answers");
  EXPECT_FALSE(m.advance_enabled) << "the last one is still open";
  set().chosen[2] = {1};
  EXPECT_TRUE(f.view.footer().buttons().advance_enabled);
}

TEST(ChatViewFooter, OneOfSendStopAndThePlansButtons) {
  struct Case {
    const char* name;
    bool working, text, plan;
    bool send, stop, refine, implement;
  } cases[] = {
      {"idle", false, false, false, true, false, false, false},
      {"working, empty composer", true, false, false, false, true, false, false},
      {"working, with text: queue or steer", true, true, false, true, false, false, false},
      {"plan waiting", false, false, true, false, false, false, true},
      {"plan waiting, with feedback", false, true, true, false, false, true, false},
      {"plan waiting while working", true, false, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewFixture f;
    f.session->status = c.working ? SessionStatus::Working : SessionStatus::Idle;
    if (c.plan) {
      item::Tool tool;
      tool.id = "toolu_plan";
      tool.name = "ExitPlanMode";
      tool.permission = PermissionRequest{"req-1", {}, {}, PermissionState::Pending};
      f.session->items.push_back(TimelineItem{std::move(tool)});
      f.session->notify();
    }
    f.type(c.text ? "more tests" : "");
    const ComposerFooter m = f.view.footer().buttons();
    EXPECT_EQ(m.send_shown, c.send);
    EXPECT_EQ(m.send_enabled, c.text);
    EXPECT_EQ(m.stop_shown, c.stop);
    EXPECT_EQ(m.refine_shown, c.refine);
    EXPECT_EQ(m.implement_shown, c.implement);
    EXPECT_FALSE(m.advance_shown);
  }
}

TEST(ChatViewStash, TheDockDrawsTheViewsStashAndHandsItsClicksBack) {
  ViewFixture f;
  dock::DockModel dock;
  dock.set_session(f.session.get());
  dock.set_stash_source_object(&f.view.stash());
  EXPECT_FALSE(dock.show_stash_badge());

  f.type("first idea");
  EXPECT_TRUE(f.act(actions::ComposerStash()));
  f.type("second");
  EXPECT_TRUE(f.act(actions::ComposerStash()));
  EXPECT_EQ(f.view.composer().text(), "");
  ASSERT_EQ(dock.stash().size(), 2);
  EXPECT_TRUE(dock.show_stash_badge());
  EXPECT_TRUE(dock.stash_fresh());

  // The badge opens the view's panel on the newest entry; keys and clicks agree.
  dock.toggleStash();
  EXPECT_TRUE(f.view.stash().is_open());
  EXPECT_TRUE(dock.stash_open());
  EXPECT_EQ(f.view.stash().selection(), 1u);
  EXPECT_TRUE(dock.stash()[0].selected);
  EXPECT_TRUE(f.key(Qt::Key_Up));
  EXPECT_TRUE(dock.stash()[1].selected);

  // A draft typed meanwhile is not lost: it takes the restored prompt's place.
  f.view.composer().set_text("draft");
  dock.restoreStashed(0);
  EXPECT_EQ(f.view.composer().text(), "first idea");
  EXPECT_FALSE(dock.stash_open());
  ASSERT_EQ(dock.stash().size(), 2);
  EXPECT_EQ(dock.stash()[0].preview, "draft");
  dock.deleteStashed(0);
  ASSERT_EQ(f.view.stash().entries().size(), 1u);
  EXPECT_EQ(f.view.stash().entries()[0].text, "draft");
  dock.restoreStashed(7);  // out of range: nothing
  EXPECT_EQ(f.view.stash().entries().size(), 1u);
}

}  // namespace
}  // namespace qc::chat
