// The dock in an offscreen window, driven by element id like a user: the approval card
// (approve, decline, always, cancel, the whole input), the question card answered by digit,
// the plan-ready card (refine, implement), the queue (edit, steer, remove, drag) and the stash.
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "session/support/session_fixture.h"
#include "ui/chat/dock/dock_model.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/qml_scene.h"

namespace qc::dock {
namespace {

using namespace qc::test;
using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.ChatDock

Window {
    width: 640; height: 640
    color: ActivePalette.window_bg
    Dock { objectName: "dock-view"; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.bottomMargin: 12 }
}
)QML";

void set_theme(metal::ThemeState& theme, const char* id, bool dark) {
  themes::ThemeSettings settings;
  settings.theme_mode = dark ? "dark" : "light";
  (dark ? settings.dark_theme : settings.light_theme) = id;
  theme.set_settings(settings);
  theme.apply(dark);
}

void settle(QmlScene& scene) {
  (void)QQuickTest::qWaitForPolish(scene.window());
  QTest::qWait(20);
}

void shoot(QmlScene& scene, metal::ThemeState& theme, const QString& name) {
  const QString out = QStringLiteral(QC_DOCK_SHOTS);
  QDir().mkpath(out);
  for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
    set_theme(theme, id, dark);
    settle(scene);
    const QImage img = scene.grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + "-" + id + ".png"));
  }
  set_theme(theme, "graphite", true);
}

// Clicks an element once the layout settled; false when it is missing, hidden or outside the window.
bool click(QmlScene& scene, const QString& name) {
  settle(scene);
  QQuickItem* item = scene.item(name);
  if (!item) return false;
  const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  if (!QRectF(0, 0, scene.window()->width(), scene.window()->height()).contains(c)) return false;
  if (!scene.click(name)) return false;
  settle(scene);
  return true;
}

// Whether a tooltip with this text shows: the hover moves to the element and the delay passes.
bool tooltip_shows_on_hover(QmlScene& scene, const QString& name, const QString& text) {
  settle(scene);
  QQuickItem* item = scene.item(name);
  if (!item || !item->isVisible()) return false;
  QTest::mouseMove(scene.window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
  QTest::qWait(700);
  settle(scene);
  std::function<bool(QQuickItem*)> shown = [&](QQuickItem* at) {
    if (!at->isVisible()) return false;
    if (at->property("text").toString() == text && at != item) return true;
    for (QQuickItem* child : at->childItems())
      if (shown(child)) return true;
    return false;
  };
  return shown(scene.window()->contentItem());
}

// What the chat view is to the dock's stash: it keeps the prompts and the panel's state.
class StashOwner : public QObject, public StashSource {
  Q_OBJECT
  Q_INTERFACES(qc::dock::StashSource)

 public:
  StashState state;
  std::vector<std::string> restored;
  void stash(std::string text, std::vector<std::string> attachments) {
    state.prompts.push_back({std::move(text), std::move(attachments), 1'700'000'000'000ull});
    state.stashed_at = std::chrono::steady_clock::now();
    emit stashChanged();
  }
  StashState stash_state() const override { return state; }
  void toggle_stash_panel() override {
    state.open = !state.open;
    state.selection = state.prompts.empty() ? 0 : state.prompts.size() - 1;
    emit stashChanged();
  }
  void restore_stashed_prompt(std::size_t k) override {
    restored.push_back(state.prompts.at(k).text);
    state.prompts.erase(state.prompts.begin() + static_cast<std::ptrdiff_t>(k));
    state.open = false;
    emit stashChanged();
  }
  void delete_stashed_prompt(std::size_t k) override {
    state.prompts.erase(state.prompts.begin() + static_cast<std::ptrdiff_t>(k));
    if (state.selection >= state.prompts.size()) state.selection = state.prompts.empty() ? 0 : state.prompts.size() - 1;
    emit stashChanged();
  }
  QMetaObject::Connection on_stash_changed(QObject* context, std::function<void()> fn) override {
    return connect(this, &StashOwner::stashChanged, context, std::move(fn));
  }
 signals:
  void stashChanged();
};

// A session whose agent input is recorded, in a dock window whose stash a StashOwner keeps.
struct DockScene {
  metal::ThemeState theme;
  StashOwner stash;
  // The view model, made as the chat pane makes it, and gone after the window that shows it.
  DockModel model;
  DockModel* dock = &model;
  std::unique_ptr<QmlScene> scene;
  std::unique_ptr<Session> session = idle_session();
  RecordedInput input;
  std::shared_ptr<std::vector<json::Value>> lines = input.lines;

  DockScene() {
    set_theme(theme, "graphite", true);
    scene = std::make_unique<QmlScene>(kScene, QUrl(QStringLiteral("qrc:/test/Dock.qml")), &theme);
    session->attach_agent(std::make_unique<RecordedInput>(input));
    session->status = SessionStatus::Working;
  }
  bool ok() { return scene->ok(); }
  void show() {
    model.set_stash_source_object(&stash);
    model.set_session(session.get());
    scene->item("dock-view")->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&model)));
    settle(*scene);
  }
  std::string last_behaviour() const {
    if (lines->empty()) return {};
    const auto& v = lines->back();
    auto r = v.find("response");
    if (r == v.end()) return {};
    auto inner = r->find("response");
    if (inner == r->end()) return {};
    auto b = inner->find("behavior");
    return b != inner->end() && b->is_string() ? b->get<std::string>() : std::string();
  }
};

TimelineItem waiting_call(std::string name, const char* input, const char* suggestions = "[]") {
  TimelineItem t = tool(std::move(name), input, ToolState::Running);
  auto& call = *t.as<item::Tool>();
  PermissionRequest request;
  request.request_id = "req-" + call.name;
  request.input = call.input;
  for (const auto& s : parse(suggestions)) request.suggestions.push_back(s);
  call.permission = std::move(request);
  return t;
}

TEST(DockWindow, ApprovalCardShowsTheWholeInputAndDecides) {
  DockScene d;
  ASSERT_TRUE(d.ok()) << d.scene->error().toStdString();
  std::string long_command(9000, 'x');
  const std::string input = R"({"command":"npm test )" + long_command + R"(","description":"Run the tests"})";
  add(*d.session, user("test it"), waiting_call("Bash", input.c_str(),
      R"([{"type":"addRules","rules":[{"toolName":"Bash","ruleContent":"npm test:*"}],"behavior":"allow"}])"),
      waiting_call("Read", R"({"file_path":"/w/app/a.c"})"));
  d.show();
  QmlScene& s = *d.scene;

  EXPECT_EQ(d.dock->card().toStdString(), "approval");
  const ApprovalCardView a = d.dock->approval();
  EXPECT_EQ(a.title, "Command approval");
  EXPECT_EQ(a.counter, "1/2");
  EXPECT_TRUE(a.can_always);
  EXPECT_EQ(a.input_toggle, "Show full input");
  EXPECT_TRUE(a.full_input.isEmpty());
  EXPECT_EQ(a.grants, QStringList{"Allow Bash(npm test:*)"});

  // The whole input opens, its long command cut like a tool entry's sections.
  ASSERT_NE(s.item("approval-detail"), nullptr);
  EXPECT_FALSE(s.item("approval-input")->isVisible());
  ASSERT_TRUE(click(s, "approval-show-input:1"));
  EXPECT_TRUE(s.item("approval-input")->isVisible());
  EXPECT_EQ(d.dock->approval().input_toggle, "Hide full input");
  const QString full = d.dock->approval().full_input;
  EXPECT_TRUE(full.contains("\"description\": \"Run the tests\"") || full.contains("Run the tests") ||
              full.endsWith("… (truncated)"));
  EXPECT_TRUE(full.endsWith(QString::fromUtf8("\n… (truncated)")));
  EXPECT_LE(full.size(), 6000 + 20);
  // The menu says what "always allow" adds.
  EXPECT_EQ(s.item("approval-more:1")->property("tooltip").toString(), "More approval options");
  ASSERT_TRUE(click(s, "approval-more:1"));
  // The open menu is not covered by its button's tooltip.
  EXPECT_EQ(s.item("approval-more:1")->property("tooltip").toString(), "");
  ASSERT_NE(s.item("approval-always"), nullptr);
  EXPECT_TRUE(s.item("approval-always")->isVisible());
  ASSERT_NE(s.item("approval-grant"), nullptr);
  shoot(s, d.theme, "dock-approval");

  // Always allow answers the first; the card moves to the next, which has no suggestion.
  ASSERT_TRUE(click(s, "approval-always"));
  EXPECT_EQ(d.session->items[1].as<item::Tool>()->permission->permission, PermissionState::Allowed);
  EXPECT_EQ(d.last_behaviour(), "allow");
  EXPECT_EQ(d.dock->approval().item, 2);
  EXPECT_FALSE(d.dock->approval().can_always);
  EXPECT_TRUE(d.dock->approval().grants.isEmpty());
  EXPECT_TRUE(d.dock->approval().counter.isEmpty());
  EXPECT_FALSE(s.item("approval-input")->isVisible());  // the next request starts closed

  ASSERT_TRUE(click(s, "approval-decline:2"));
  EXPECT_EQ(d.session->items[2].as<item::Tool>()->permission->permission, PermissionState::Denied);
  EXPECT_EQ(d.last_behaviour(), "deny");
  EXPECT_EQ(d.dock->card().toStdString(), "none");

  // Approve, and Cancel (declines and stops the turn).
  add(*d.session, waiting_call("Write", R"({"file_path":"b.c","content":"x"})"));
  ASSERT_TRUE(click(s, "approval-approve:3"));
  EXPECT_EQ(d.session->items[3].as<item::Tool>()->permission->permission, PermissionState::Allowed);
  add(*d.session, waiting_call("Edit", R"({"file_path":"c.c"})"));
  const std::size_t before = d.lines->size();
  ASSERT_TRUE(click(s, "approval-more:4"));
  EXPECT_FALSE(s.item("approval-always")->isVisible());
  ASSERT_TRUE(click(s, "approval-cancel"));
  EXPECT_EQ(d.session->items[4].as<item::Tool>()->permission->permission, PermissionState::Denied);
  EXPECT_EQ(d.lines->size(), before + 2);  // the denial and the interrupt
  EXPECT_TRUE(d.session->interrupt_requested);
}

TimelineItem ask_call(const char* input) {
  TimelineItem t = tool("AskUserQuestion", input, ToolState::Running);
  auto& call = *t.as<item::Tool>();
  call.permission = PermissionRequest{"req-ask", call.input, {}, PermissionState::Pending};
  call.questions = QuestionSet(ask_questions_from_input(call.input).value_or(std::vector<AskQuestion>{}));
  return t;
}

TEST(DockWindow, QuestionAnsweredByDigitAndClick) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  add(*d.session, user("ask"), ask_call(R"({"questions":[
      {"question":"Which database?","header":"Storage","options":[{"label":"SQLite","description":"a file"},{"label":"Postgres"}]},
      {"question":"Which tests?","header":"Tests","options":[{"label":"Unit"},{"label":"End to end"}]}]})"));
  d.show();
  QmlScene& s = *d.scene;
  ASSERT_EQ(d.dock->card().toStdString(), "question");
  EXPECT_EQ(d.dock->question().counter, "1/2");
  ASSERT_EQ(d.dock->question().options.size(), 2);
  EXPECT_EQ(d.dock->question().options[1].number, "2");
  ASSERT_NE(s.item("question-option:1"), nullptr);
  shoot(s, d.theme, "dock-question");

  // The digit 2 chooses Postgres, shows it chosen for a moment, then the next question.
  s.item("dock-view")->forceActiveFocus();
  QTest::keyClick(s.window(), Qt::Key_2);
  settle(s);
  EXPECT_TRUE(d.dock->question().options[1].chosen);
  EXPECT_TRUE(d.dock->question().options[1].number.isEmpty());  // the check mark instead
  QTest::qWait(300);
  settle(s);
  EXPECT_EQ(d.dock->question().counter, "2/2");
  EXPECT_EQ(d.dock->question().header, "Tests");

  // Folding shows the question on the header line; the last answer by click sends both.
  ASSERT_TRUE(click(s, "question-header"));
  EXPECT_TRUE(d.dock->question().folded);
  EXPECT_FALSE(s.item("question-body")->isVisible());
  ASSERT_TRUE(click(s, "question-header"));
  ASSERT_TRUE(click(s, "question-option:0"));
  QTest::qWait(300);
  settle(s);
  EXPECT_EQ(d.session->items[1].as<item::Tool>()->permission->permission, PermissionState::Allowed);
  EXPECT_EQ(d.dock->card().toStdString(), "none");
  EXPECT_FALSE(d.dock->answerDigit(1));  // nothing waits
}

TEST(DockWindow, ExtensionQuestionNumbersItsFirstNineOptions) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  std::vector<std::string> options;
  for (int k = 1; k <= 10; ++k) options.push_back("colour " + std::to_string(k));
  add(*d.session, user("pick"), TimelineItem{item::Question{"Pick a colour", "Any is fine", options, false,
                                                            std::nullopt, "req-colour"}});
  d.show();
  QmlScene& s = *d.scene;
  ASSERT_EQ(d.dock->card().toStdString(), "extension");
  const ExtensionCardView e = d.dock->extension();
  EXPECT_EQ(e.title, "Pick a colour");
  EXPECT_EQ(e.message, "Any is fine");
  ASSERT_EQ(e.options.size(), 10);
  EXPECT_EQ(e.options[0].number, "1");
  EXPECT_EQ(e.options[8].number, "9");
  EXPECT_TRUE(e.options[9].number.isEmpty());
  EXPECT_EQ(s.item("extension-option:9")->property("number").toString(), "");
  EXPECT_EQ(s.item("extension-option:2")->property("label").toString(), "colour 3");

  ASSERT_TRUE(click(s, "extension-option:2"));
  EXPECT_EQ(d.session->items[1].as<item::Question>()->answer, std::optional<std::string>("colour 3"));
  EXPECT_EQ(d.dock->card().toStdString(), "none");
}

TEST(DockWindow, NoticesStackBehindAPeekAndSayWhatTheyAre) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  add(*d.session, user("go"));
  d.session->branch = "main";
  d.session->background_tasks = {BackgroundTask{"t1", {}, "npm run watch"}};
  d.session->limit_resets = 4'000'000'000'000ull;
  d.show();
  QmlScene& s = *d.scene;
  d.dock->set_current_branch("feature");
  d.dock->set_composer_text("ship it");
  settle(s);

  ASSERT_EQ(d.dock->notices().size(), 3);
  EXPECT_EQ(d.dock->front_notice().kind, "tasks");
  EXPECT_TRUE(d.dock->stacked_notices().isEmpty());
  EXPECT_TRUE(d.dock->notice_peek());
  EXPECT_TRUE(s.item("notice-peek")->isVisible());
  EXPECT_TRUE(s.item("background-stop")->isVisible());
  EXPECT_TRUE(tooltip_shows_on_hover(s, "notice-peek", "Show other notices"));

  // Expanded, the limit and the branch notices stack above the front one; the branch title
  // tells on hover where sending continues.
  ASSERT_TRUE(click(s, "notice-peek"));
  ASSERT_EQ(d.dock->stacked_notices().size(), 2);
  EXPECT_FALSE(d.dock->notice_peek());
  EXPECT_EQ(d.dock->stacked_notices()[0].kind, "limit");
  EXPECT_EQ(d.dock->stacked_notices()[1].kind, "branch");
  shoot(s, d.theme, "dock-notices");

  // Each notice has the same buttons, shown by its kind: name the shown ones to reach them.
  auto name_shown = [&](const QString& name, const QString& as) {
    std::function<bool(QQuickItem*)> find = [&](QQuickItem* at) {
      if (!at->isVisible()) return false;
      if (at->objectName() == name) {
        at->setObjectName(as);
        return true;
      }
      for (QQuickItem* child : at->childItems())
        if (find(child)) return true;
      return false;
    };
    return find(s.window()->contentItem());
  };
  EXPECT_TRUE(name_shown("schedule-resume", "limit-schedule"));
  ASSERT_TRUE(name_shown("restore-branch", "branch-restore"));
  ASSERT_TRUE(name_shown("notice-title", "limit-title"));  // the stacked ones come first
  ASSERT_TRUE(name_shown("notice-title", "branch-title"));
  EXPECT_TRUE(tooltip_shows_on_hover(s, "branch-title", "This thread last ran on main. Sending will continue on feature."));

  QSignalSpy restore(d.dock, &DockModel::restoreBranchRequested);
  ASSERT_TRUE(click(s, "branch-restore"));
  ASSERT_EQ(restore.count(), 1);
  EXPECT_EQ(restore[0][0].toString(), "main");
}

TEST(DockWindow, PlanReadyRefinesWithTheComposerTextOrImplements) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  add(*d.session, user("plan"), waiting_call("ExitPlanMode", R"({"plan":"## Refactor parser\n\n1. Split"})"));
  d.show();
  QmlScene& s = *d.scene;
  ASSERT_EQ(d.dock->card().toStdString(), "plan");
  EXPECT_EQ(d.dock->plan().title, "Refactor parser");
  ASSERT_NE(s.item("plan-ready:1"), nullptr);
  shoot(s, d.theme, "dock-plan-ready");

  // Refine needs text in the composer: it declines the plan and sends the text.
  QSignalSpy cleared(d.dock, &DockModel::composerTextRequested);
  ASSERT_TRUE(click(s, "plan-ready-refine"));
  EXPECT_EQ(d.session->items[1].as<item::Tool>()->permission->permission, PermissionState::Pending);
  d.dock->set_composer_text("  keep the old API  ");
  settle(s);
  ASSERT_TRUE(click(s, "plan-ready-refine"));
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_EQ(d.session->items[1].as<item::Tool>()->permission->permission, PermissionState::Denied);
  ASSERT_TRUE(d.session->items.back().is<item::User>());
  EXPECT_EQ(d.session->items.back().as<item::User>()->text, "keep the old API");

  // Implement allows it.
  add(*d.session, waiting_call("ExitPlanMode", R"({"plan":"# Second"})"));
  ASSERT_TRUE(click(s, "plan-ready-implement"));
  EXPECT_EQ(d.session->items.back().as<item::Tool>()->permission->permission, PermissionState::Allowed);
  EXPECT_EQ(d.last_behaviour(), "allow");
}

TEST(DockWindow, QueueEditSteerRemoveAndDrag) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  add(*d.session, user("go"));
  d.session->queue = {QueuedMessage{"first\r\nmore", {}}, QueuedMessage{"second", {}},
                      QueuedMessage{std::string(120, 'z'), {}}};
  d.session->notify();
  d.show();
  QmlScene& s = *d.scene;
  EXPECT_EQ(d.dock->queue()[0].line, "first");
  EXPECT_TRUE(d.dock->queue()[0].edit_shown);
  EXPECT_EQ(d.dock->queuedGhostText(2), QString(80, 'z') + QString::fromUtf8("…"));
  shoot(s, d.theme, "dock-queue");

  // Edit loads it into the composer; its row then offers only Cancel.
  QSignalSpy edit(d.dock, &DockModel::editQueuedRequested);
  ASSERT_TRUE(click(s, "queued-edit:1"));
  ASSERT_EQ(edit.count(), 1);
  EXPECT_EQ(edit[0][1].toString(), "second");
  EXPECT_TRUE(s.item("queued-cancel:1")->isVisible());
  EXPECT_FALSE(s.item("queued-steer:1")->isVisible());
  ASSERT_TRUE(click(s, "queued-cancel:1"));
  EXPECT_EQ(d.dock->editing_queued(), -1);

  // Drag row 0 onto row 2: the order becomes 1, 2, 0.
  QQuickItem* grip = s.item("queued-grip:0");
  QQuickItem* target = s.item("queued:2");
  ASSERT_NE(grip, nullptr);
  ASSERT_NE(target, nullptr);
  const QPoint from = grip->mapToScene(QPointF(grip->width() / 2, grip->height() / 2)).toPoint();
  const QPoint to = target->mapToScene(QPointF(30, target->height() / 2)).toPoint();
  QTest::mousePress(s.window(), Qt::LeftButton, {}, from);
  for (int k = 1; k <= 8; ++k) QTest::mouseMove(s.window(), from + (to - from) * k / 8, 10);
  EXPECT_TRUE(s.item("queued-ghost")->isVisible());
  QTest::mouseRelease(s.window(), Qt::LeftButton, {}, to, 10);
  settle(s);
  ASSERT_EQ(d.session->queue.size(), 3u);
  EXPECT_EQ(d.session->queue[0].text, "second");
  EXPECT_EQ(d.session->queue[2].text, "first\r\nmore");
  EXPECT_FALSE(s.item("queued-ghost")->isVisible());

  // Remove, then steer the head into the running turn.
  ASSERT_TRUE(click(s, "queued-remove:1"));
  ASSERT_EQ(d.session->queue.size(), 2u);
  ASSERT_TRUE(click(s, "queued-steer:0"));
  ASSERT_EQ(d.session->queue.size(), 1u);
  EXPECT_EQ(d.session->items.back().as<item::User>()->text, "second");

  // Idle, steering is off.
  d.session->status = SessionStatus::Idle;
  d.session->notify();
  settle(s);
  EXPECT_FALSE(click(s, "queued-steer:0") && d.session->queue.empty());
  EXPECT_EQ(d.session->queue.size(), 1u);
}

// The task list's header carries its progress bar: one segment per step, of equal width.
TEST(DockWindow, TheTaskSummaryShowsItsProgressBar) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  add(*d.session, user("go"),
      tool("TodoWrite",
           R"({"todos":[{"content":"Read","status":"completed"},{"content":"Write","status":"in_progress","activeForm":"Writing"},{"content":"Test","status":"pending"}]})"));
  d.session->status = SessionStatus::Working;
  d.session->notify();
  d.show();
  QmlScene& s = *d.scene;
  ASSERT_TRUE(s.item("tasks-progress"));
  EXPECT_TRUE(s.item("tasks-progress")->isVisible());
  QQuickItem* first = s.item("task-segment:0");
  QQuickItem* last = s.item("task-segment:2");
  ASSERT_TRUE(first && last);
  EXPECT_DOUBLE_EQ(first->width(), last->width());
  EXPECT_DOUBLE_EQ(first->width(), (80.0 - 4.0) / 3.0);
  EXPECT_EQ(first->height(), 3);
}

TEST(DockWindow, StashBadgeOpensTheStashNewestFirst) {
  DockScene d;
  ASSERT_TRUE(d.ok());
  d.show();
  QmlScene& s = *d.scene;
  EXPECT_TRUE(d.dock->empty());
  d.stash.stash("A", {});
  d.stash.stash("  B\n\n b  ", {});
  d.stash.stash("   ", {"x.png", "y.png"});
  settle(s);
  EXPECT_TRUE(d.dock->stash_fresh());
  const metal::Palette& p = d.theme.palette();
  EXPECT_EQ(d.dock->stash_label_color(), metal::to_qcolor(p.text_primary));  // it stands out a moment
  EXPECT_EQ(d.dock->stash_count_color(), metal::to_qcolor(p.success_text));
  EXPECT_EQ(d.dock->stash_tooltip(), "Stashed prompts: 3. Open stash.");
  EXPECT_TRUE(tooltip_shows_on_hover(s, "stash-badge", "Stashed prompts: 3. Open stash."));
  ASSERT_TRUE(click(s, "stash-badge"));
  ASSERT_TRUE(d.dock->stash_open());
  const QList<StashedView> rows = d.dock->stash();
  EXPECT_EQ(rows[0].preview, "(2 files)");
  EXPECT_EQ(rows[1].preview, "B b");
  EXPECT_TRUE(rows[0].selected);
  shoot(s, d.theme, "dock-stash");

  ASSERT_TRUE(click(s, "stashed-delete:2"));
  ASSERT_EQ(d.stash.state.prompts.size(), 2u);
  ASSERT_TRUE(click(s, "stashed:0"));
  EXPECT_EQ(d.stash.restored, std::vector<std::string>{"A"});
  EXPECT_FALSE(d.dock->stash_open());

  // The badge hides while an approval waits.
  add(*d.session, user("x"), waiting_call("Bash", R"({"command":"ls"})"));
  EXPECT_FALSE(d.dock->show_stash_badge());
}

}  // namespace
}  // namespace qc::dock

#include "dock_window_test.moc"
