// The settings window in the program's frame, offscreen, driven by element id and real keys:
// navigation and breadcrumb, the restore button's state, the search field's keycap or clear
// button and its result rows, Escape once then twice, the Appearance page's rows, resets and
// narrow layout, the jump's pulse, and a lock that swallows a click.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QTest>

#include "main/window/program_window.h"
#include "ui/settings/widgets/row_part_objects.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class SettingsWindowTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;

  void SetUp() override {
    std::filesystem::create_directories(project);
    ws = std::make_unique<Workspace>(project.string(), services());
    ws->start();
    jobs.wait_idle();
  }
  void TearDown() override {
    window.reset();
    ws.reset();
    jobs.wait_idle();
  }
  void open(int width = 1200) {
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, test::ProgramWindowOptions{}, width, 800);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    settle();
    QTest::keyClick(scene().window(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(view().is_open());
  }
  testing::FrameScene& scene() { return window->scene(); }
  SettingsView& view() { return *window->settings_window(); }
  void settle() { scene().settle(); }
  QQuickItem* item(const QString& name) { return scene().item(name); }
  bool shown(const QString& name) { return scene().shown(name); }
  bool click(const QString& name) {
    const bool ok = scene().click(name);
    settle();
    return ok;
  }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(scene().window(), k, mods);
    settle();
  }
  void type(const char* text) {
    for (const char* p = text; *p; ++p) QTest::keyClick(scene().window(), *p);
  }
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    ASSERT_TRUE(scene().grab().save(out + "/" + name + ".png"));
  }
  // Scrolls the page to its end, where the "Interface" rows are.
  void scroll_to_end() {
    QQuickItem* s = item("settings-scroll");
    s->setProperty("contentY", std::max(0.0, s->property("contentHeight").toDouble() - s->height()));
    settle();
  }
  // The centre of an element in the window.
  QPointF at(QQuickItem* i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)); }
};

TEST_F(SettingsWindowTest, NavigationBreadcrumbAndTheRestoreButton) {
  open();
  EXPECT_TRUE(shown("settings-page-Source Control"));
  EXPECT_FALSE(shown("breadcrumb-settings")) << "General's breadcrumb is plain text";
  ASSERT_TRUE(shown("restore-defaults"));
  EXPECT_TRUE(item("restore-defaults")->property("disabled").toBool()) << "every setting has its default";

  ASSERT_TRUE(click("settings-page-Appearance"));
  EXPECT_EQ(view().page(), "appearance");
  EXPECT_EQ(item("breadcrumb-page")->property("text").toString(), "Appearance");
  EXPECT_FALSE(shown("restore-defaults"));
  scroll_to_end();
  ASSERT_TRUE(click("chat-width"));
  ASSERT_TRUE(click("dropdown-menu:chat-width:1"));
  EXPECT_EQ(settings_store::snapshot().chat_width, ChatWidth::Wide);
  shoot("settings-appearance");

  ASSERT_TRUE(click("breadcrumb-settings"));
  EXPECT_EQ(view().page(), "general");
  EXPECT_FALSE(shown("row-chat-width")) << "the entries put aside for reuse are hidden";
  EXPECT_FALSE(item("restore-defaults")->property("disabled").toBool());
  ASSERT_TRUE(click("restore-defaults"));
  ASSERT_TRUE(shown("restore-dialog"));
  EXPECT_EQ(item("restore-dialog-text")->property("text").toString(), "This will reset: Chat width.");
  ASSERT_TRUE(click("restore-confirm"));
  EXPECT_FALSE(shown("restore-dialog"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().chat_width, ChatWidth::Comfortable);
  EXPECT_TRUE(item("restore-defaults")->property("disabled").toBool());
}

TEST_F(SettingsWindowTest, TheSearchFieldItsResultsAndEscapeTwice) {
  open();
  EXPECT_TRUE(shown("settings-search-keycap"));
  EXPECT_FALSE(shown("clear-settings-search"));
  ASSERT_TRUE(click("settings-search-input"));
  type("diff");
  settle();
  EXPECT_FALSE(shown("settings-search-keycap"));
  EXPECT_TRUE(shown("clear-settings-search"));
  EXPECT_FALSE(shown("settings-page-General")) << "results in place of the pages";
  ASSERT_TRUE(shown("settings-result:0"));
  EXPECT_TRUE(shown("settings-result:1"));
  key(Qt::Key_Down);
  EXPECT_EQ(view().search_selection(), 1);
  key(Qt::Key_Up);
  EXPECT_EQ(view().search_selection(), 0);

  ASSERT_TRUE(click("clear-settings-search"));
  EXPECT_TRUE(shown("settings-page-General"));
  EXPECT_TRUE(item("settings-search-input")->hasActiveFocus()) << "the clear button keeps the keys in the field";
  type("--");
  settle();
  EXPECT_TRUE(shown("settings-no-results"));

  key(Qt::Key_Escape);
  EXPECT_TRUE(view().is_open()) << "the first Escape empties the search";
  EXPECT_TRUE(view().search_text().isEmpty());
  EXPECT_TRUE(shown("settings-page-General"));
  key(Qt::Key_Escape);
  EXPECT_FALSE(view().is_open());
  EXPECT_FALSE(shown("settings-host"));
}

TEST_F(SettingsWindowTest, EnterOpensTheResultAndItsRowPulsesInView) {
  open();
  ASSERT_TRUE(click("settings-search-input"));
  type("thread cards");
  settle();
  key(Qt::Key_Return);
  // The reveal runs one frame at a time.
  QTest::qWait(100);
  settle();
  EXPECT_EQ(view().page(), "appearance");
  EXPECT_EQ(view().target_id(), "thread-cards");
  QQuickItem* row = item("row-thread-cards");
  ASSERT_TRUE(row);
  QQuickItem* scroll = item("settings-scroll");
  EXPECT_GT(scroll->property("contentY").toDouble(), 0) << "scrolled down to the row";
  const QPointF centre = at(row);
  const QPointF top_left = scroll->mapToScene(QPointF(0, 0));
  EXPECT_GT(centre.y(), top_left.y());
  EXPECT_LT(centre.y(), top_left.y() + scroll->height()) << "the row is in view";
  QQuickItem* ring = nullptr;
  std::vector<QQuickItem*> stack{row};
  while (!stack.empty() && !ring) {
    QQuickItem* at = stack.back();
    stack.pop_back();
    if (at->objectName() == "settings-target") ring = at;
    for (QQuickItem* child : at->childItems()) stack.push_back(child);
  }
  ASSERT_TRUE(ring);
  EXPECT_TRUE(ring->isVisible());
  // The pulse rises and falls twice in 1.3 s: sampled over that time, whenever it began.
  // The ring goes with the highlight (after 1.6 s): sampled only while it is there.
  qreal brightest = 0;
  const QPointer<QQuickItem> pulse(ring);
  for (int i = 0; i < 65 && pulse; ++i) {
    brightest = std::max(brightest, pulse->opacity());
    QTest::qWait(20);
  }
  EXPECT_GT(brightest, 0.3) << "pulsing";
}

// After a jump, by Enter or by a click on the result, the window's own focus has the keys: "/"
// moves them to the search again instead of typing a slash into it.
TEST_F(SettingsWindowTest, AfterAJumpTheWindowHasTheKeysAndSlashSearches) {
  open();
  for (const bool by_click : {false, true}) {
    SCOPED_TRACE(by_click ? "a click on the result" : "Enter");
    ASSERT_TRUE(click("settings-search-input"));
    type("thread cards");
    settle();
    ASSERT_TRUE(shown("settings-result:0"));
    if (by_click)
      ASSERT_TRUE(click("settings-result:0"));
    else
      key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().target_id() == "thread-cards"; }, 10000));
    settle();
    EXPECT_EQ(view().page(), "appearance");
    QQuickItem* search = item("settings-search-input");
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->hasActiveFocus()) << "the emptied search field kept the keys";
    QQuickItem* f = scene().window()->activeFocusItem();
    ASSERT_TRUE(f);
    EXPECT_EQ(f, item("settings-window")) << "the keys went to " << f->objectName().toStdString();
    key(Qt::Key_Slash);
    EXPECT_TRUE(search->hasActiveFocus()) << "\"/\" moves the keys to the search";
    EXPECT_TRUE(view().search_text().isEmpty()) << "the slash is not typed";
    view().showPage("general");  // a page switch ends the jump
    settle();
    ASSERT_TRUE(view().target_id().isEmpty());
  }
}

TEST_F(SettingsWindowTest, ResetButtonsAndTheNarrowLayout) {
  open(848);
  ASSERT_TRUE(click("settings-page-Appearance"));
  EXPECT_FALSE(shown("reset-Chat width")) << "no reset at the default";
  view().chooseOption(QStringLiteral("chat-width"), 2);
  settle();
  ASSERT_TRUE(shown("reset-Chat width"));
  QQuickItem* control = item("control-chat-width");
  QQuickItem* row = item("row-chat-width");
  ASSERT_TRUE(control && row);
  EXPECT_GT(control->mapToItem(row, QPointF(0, 0)).x(), row->width() / 2) << "wide: the control at the row's end";

  scene().window()->resize(847, 800);
  settle();
  EXPECT_TRUE(view().narrow_rows());
  EXPECT_LT(control->mapToItem(row, QPointF(0, 0)).x(), 32) << "narrow: the control under the label";
  EXPECT_GT(control->mapToItem(row, QPointF(0, 0)).y(), 12 + 20 + 18) << "below the label and description";
  scroll_to_end();
  shoot("settings-narrow");

  ASSERT_TRUE(click("reset-Chat width"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().chat_width, ChatWidth::Comfortable);
  EXPECT_FALSE(shown("reset-Chat width"));
}

TEST_F(SettingsWindowTest, SwatchesAndSchemeCardsWriteTheThemeSettings) {
  open();
  ASSERT_TRUE(click("settings-page-Appearance"));
  ASSERT_TRUE(shown("color-scheme"));
  ASSERT_TRUE(click("scheme-Dark"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().theme_mode, ThemeMode::Dark);
  ASSERT_TRUE(click("theme-tokyo-night"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().dark_theme, "tokyo-night");
  ASSERT_TRUE(click("theme-family-Nord"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().dark_theme, "nord");
  EXPECT_EQ(settings_store::snapshot().light_theme, "bone");
}

TEST_F(SettingsWindowTest, TheScopeBarOnTheScopedPagesOnly) {
  open();
  ASSERT_TRUE(shown("settings-scope"));
  EXPECT_EQ(item("scope-project")->property("label").toString(), "All projects");
  EXPECT_EQ(item("scope-word")->property("text").toString(), "on") << "this machine alone";
  const auto entries = ws->environments().environment_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(item("scope-environment")->property("label").toString(), QString::fromStdString(entries[0].label));
  EXPECT_EQ(item("scope-environment")->property("icon").toString(), "icons/laptop.svg");

  ASSERT_TRUE(click("scope-project"));
  ASSERT_TRUE(shown("scope-project-menu:1")) << "a separator, then the workspace's project";
  ASSERT_TRUE(click("scope-project-menu:1"));
  ASSERT_TRUE(view().project() == QString::fromStdString(ws->projects()[0].name));
  EXPECT_EQ(item("scope-project")->property("label").toString(), view().project());
  ASSERT_TRUE(click("scope-environment"));
  ASSERT_TRUE(click("scope-environment-menu:0"));
  EXPECT_EQ(window->settings_window()->scope_bar().environment_menu.size(), 1u);

  for (const char* page : {"settings-page-Integrations", "settings-page-Source Control", "settings-page-Storage"}) {
    ASSERT_TRUE(click(QString::fromLatin1(page)));
    EXPECT_TRUE(shown("settings-scope")) << page;
  }
  for (const char* page : {"settings-page-Appearance", "settings-page-Providers", "settings-page-Usage"}) {
    ASSERT_TRUE(click(QString::fromLatin1(page)));
    EXPECT_FALSE(shown("settings-scope")) << page;
  }
}

// A row the scope locks: the lock text shows and the overlay takes the click before its switch.
TEST_F(SettingsWindowTest, ALockedRowSwallowsTheClickAndTagsShow) {
  open();
  ASSERT_TRUE(click("settings-page-Appearance"));
  QQmlComponent component(&scene().engine());
  component.setData(R"QML(
import QtQuick
import Quorline.Settings
SettingRow {
    width: 700
    rowId: "composer-context"
    label: "Composer context"
    tags: ["Override", "Mixed"]
    mixedTooltip: "The selected environments differ."
    lockReason: "Studio desktop is offline."
    locked: true
}
)QML",
                    QUrl(QStringLiteral("qrc:/test/LockedRow.qml")));
  RowPartList parts;
  const std::vector<RowPart> one_switch{switch_part(QStringLiteral("locked-switch"), false)};
  parts.set_parts(one_switch);
  std::unique_ptr<QObject> made(component.createWithInitialProperties(
      {{QStringLiteral("view"), QVariant::fromValue<QObject*>(&view())},
       {QStringLiteral("partList"), QVariant::fromValue<QObject*>(&parts)}}));
  ASSERT_TRUE(made) << component.errorString().toStdString();
  auto* row = qobject_cast<QQuickItem*>(made.get());
  row->setParentItem(scene().window()->contentItem());
  row->setZ(100);
  settle();
  auto find = [](QQuickItem* at, const QString& name, auto& self) -> QQuickItem* {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = self(child, name, self)) return found;
    return nullptr;
  };
  QQuickItem* override_tag = find(row, QStringLiteral("scope-tag-Override"), find);
  QQuickItem* mixed_tag = find(row, QStringLiteral("scope-tag-Mixed"), find);
  ASSERT_TRUE(override_tag && mixed_tag);
  EXPECT_LT(override_tag->mapToScene(QPointF(0, 0)).x(), mixed_tag->mapToScene(QPointF(0, 0)).x());
  QQuickItem* lock = find(row, QStringLiteral("locked"), find);
  QQuickItem* toggle = find(row, QStringLiteral("locked-switch"), find);
  ASSERT_TRUE(lock && toggle);
  EXPECT_TRUE(lock->isVisible());
  lock = nullptr;  // it goes with the lock
  const bool before = settings_store::snapshot().composer_context;
  QTest::mouseClick(scene().window(), Qt::LeftButton, {}, at(toggle).toPoint());
  settle();
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().composer_context, before) << "the overlay took the click";

  row->setProperty("lockReason", QString());
  settle();
  EXPECT_FALSE(find(row, QStringLiteral("locked"), find)) << "no lock, no overlay";
  QTest::mouseClick(scene().window(), Qt::LeftButton, {}, at(toggle).toPoint());
  settle();
  jobs.wait_idle();
  EXPECT_NE(settings_store::snapshot().composer_context, before) << "without the lock the switch works";
}

}  // namespace
}  // namespace qc::ui
