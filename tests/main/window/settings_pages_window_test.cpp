// The settings window's Keybindings, Diagnostics and Open source licenses pages in the program's
// frame, offscreen, driven by element id: the search field and its empty note, the groups and
// keycaps, the process table with a real child and its KILL, the licence search and folding.
// Screenshots of each page in Graphite and Bone go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

#include "main/window/program_window.h"
#include "catalog/catalog.h"
#include "process/child_process.h"
#include "settings/settings_engine.h"
#include "store/secrets.h"
#include "store/settings_store.h"
#include "support/menu_rows.h"
#include "ui/metal/theme.h"
#include "ui/settings/keybindings/settings_search.h"
#include "ui/settings/licenses/license_notices.h"
#include "ui/settings/settings_pages_pool.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class SettingsPagesWindowTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  // The settings window as start-up makes it: its own service, engine and catalog.
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<settings::SettingsEngine> engine;
  std::unique_ptr<catalog::Catalog> catalog;
  modules::ModuleHost pages;
  std::unique_ptr<SettingsView> settings_view;
  std::vector<std::pair<std::string, std::string>> toasts;
  std::vector<std::function<void()>> frames, later;
  std::unique_ptr<test::ProgramWindow> window;

  void SetUp() override {
    // The store's cache is the process's: each test starts from its own (empty) config folder.
    settings_store::reset_for_tests();
    std::filesystem::create_directories(project);
    WorkspaceServices s = services();
    // This machine's scoped settings reach the window's settings service, as in the program.
    s.change_settings = [this](const std::function<void(Settings&)>& change) {
      if (service) service->update(change);
    };
    ws = std::make_unique<Workspace>(project.string(), std::move(s));
    ws->start();
    jobs.wait_idle();
    service = std::make_unique<settings::SettingsService>(jobs);
    engine = std::make_unique<settings::SettingsEngine>(*service);
    engine->set_environments(&ws->environments());
    // No probes run: the agent programs are not installed here.
    catalog::CatalogServices cs;
    cs.provider_instances = [] { return settings_store::provider_instances(); };
    cs.model_order = [] { return settings_store::model_order(); };
    cs.is_model_hidden = [](const std::string& key) { return settings_store::is_model_hidden(key); };
    catalog = std::make_unique<catalog::Catalog>(std::move(cs), settings_store::provider_instances(), std::vector<std::string>{});
    // The pages as the program registers them, over this window's services.
    pages.add_shared(*service);
    pages.add_shared(*catalog);
    pages.add_shared(keys.map);
    test::add_settings_page_modules(pages);
    SettingsViewServices vs;
    vs.settings = service.get();
    vs.engine = engine.get();
    vs.workspace = ws.get();
    vs.jobs = &jobs;
    vs.modules = &pages;
    vs.toast = [this](const std::string& kind, const std::string& title) { toasts.emplace_back(kind, title); };
    // A search jump takes a step a frame: here a frame is each settle, however long the machine
    // takes to lay the page out. Its highlight ends only when a test lets it.
    vs.next_frame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
    vs.after = [this](int, std::function<void()> fn) { later.push_back(std::move(fn)); };
    settings_view = std::make_unique<SettingsView>(std::move(vs));
  }
  void TearDown() override {
    window.reset();
    settings_view.reset();
    engine->set_environments(nullptr);
    ws.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  void open(int width = 1280, int height = 860) {
    test::ProgramWindowOptions options;
    options.settings_view = settings_view.get();
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, options, width, height);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    settle();
    QTest::keyClick(scene().window(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(view().is_open());
  }
  testing::FrameScene& scene() { return window->scene(); }
  SettingsView& view() { return *window->settings_window(); }
  void settle() {
    jobs.wait_idle();
    scene().settle();
    for (auto& step : std::exchange(frames, {})) step();
  }
  QQuickItem* item(const QString& name) { return scene().item(name); }
  bool shown(const QString& name) { return scene().shown(name); }
  bool click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
    const bool ok = scene().click(name, button);
    settle();
    return ok;
  }
  void type(const char* text) {
    for (const char* p = text; *p; ++p) QTest::keyClick(scene().window(), *p);
    settle();
  }
  void set_theme(const char* id, bool dark) {
    themes::ThemeSettings settings;
    settings.theme_mode = dark ? "dark" : "light";
    (dark ? settings.dark_theme : settings.light_theme) = id;
    metal::ThemeState& theme = metal::theme_of(&scene().engine());
    theme.set_settings(settings);
    theme.apply(dark);
  }
  // The page in both palettes, Graphite last so the rest of the test sees it.
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    for (auto [id, dark] : {std::pair{"bone", false}, std::pair{"graphite", true}}) {
      set_theme(id, dark);
      settle();
      ASSERT_TRUE(scene().grab().save(out + "/settings-" + name + "-" + id + ".png"));
    }
  }
  // Scrolls the page so that `name` is inside the list's view. The list makes only the entries
  // near its view and places them as it makes them, so it is walked down from the top until the
  // element is made, then moved until the element stands in the view.
  void scroll_to(const QString& name) {
    QQuickItem* s = item("settings-scroll");
    ASSERT_TRUE(s);
    const double top = s->property("originY").toDouble() - s->property("topMargin").toDouble();
    double walked = top;
    for (int attempt = 0; attempt < 60; ++attempt) {
      QQuickItem* target = item(name);
      const double y = s->property("contentY").toDouble();
      if (target && target->isVisible()) {
        const qreal at = target->mapToItem(s, QPointF(0, 0)).y();
        if (at >= 0 && at + target->height() <= s->height()) return;
        s->setProperty("contentY", std::max(top, y + at - 80));
      } else {
        if (walked > top + s->property("contentHeight").toDouble()) break;
        s->setProperty("contentY", walked);
        walked += s->height() / 2;
      }
      settle();
    }
    FAIL() << name.toStdString() << " is not in the page's view";
  }
  // Clicks an element of the page once it is scrolled into the list's view.
  bool click_in_view(const QString& name) {
    scroll_to(name);
    return !::testing::Test::HasFatalFailure() && click(name);
  }
};

TEST_F(SettingsPagesWindowTest, GeneralMenusSwitchesResetsAndTheLegacyFold) {
  open();
  ASSERT_TRUE(shown("row-default-model"));
  EXPECT_TRUE(shown("default-model"));
  EXPECT_TRUE(shown("default-reasoning"));
  shoot("general");
  ASSERT_TRUE(click("default-access"));
  ASSERT_TRUE(shown("dropdown-menu:default-access:0"));
  shoot("general-permissions");
  ASSERT_TRUE(click("dropdown-menu:default-access:4"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().default_access, "plan");
  EXPECT_EQ(item("default-access")->property("label").toString(), "Plan");

  scroll_to("row-fold-turns");
  ASSERT_TRUE(click("fold-turns"));
  EXPECT_FALSE(settings_store::snapshot().fold_turns);
  ASSERT_TRUE(shown("reset-Fold finished turns"));
  ASSERT_TRUE(click("reset-Fold finished turns"));
  EXPECT_TRUE(settings_store::snapshot().fold_turns);

  scroll_to("fold-legacy");
  EXPECT_FALSE(shown("row-legacy-sidebar"));
  ASSERT_TRUE(click("fold-legacy"));
  scroll_to("row-legacy-sidebar");
  EXPECT_TRUE(shown("row-legacy-sidebar"));
}

// A menu longer than the window leaves room for opens inside it and scrolls: the wheel, End and
// Down each reach its last item, which Enter then picks.
TEST_F(SettingsPagesWindowTest, ALongMenuStaysInTheWindowAndScrollsToEveryItem) {
  for (const char* id : {"claude", "pi"}) {
    catalog::ProbeData data;
    for (int i = 0; i < 16; ++i) {
      catalog::ModelEntry m;
      m.instance = id;
      m.kind = std::string(id) == "pi" ? Provider::Pi : Provider::Claude;
      m.id = std::string(id) == "pi" ? "stub/model-" + std::to_string(i) : "model-" + std::to_string(i);
      m.resolved = m.id;
      m.display_name = "Model " + std::to_string(i);
      data.models.push_back(m);
    }
    catalog->apply_probe_report(id, catalog::ProbeReport{data, std::nullopt});
  }
  const int height = 520;
  open(1280, height);
  const QString name = QStringLiteral("dropdown-menu:default-model");
  auto last_index = [&] {
    int last = -1;
    for (int i = 0; item(name + ":" + QString::number(i)); ++i) last = i;
    return last;
  };
  // Whether the element shows whole inside the menu's scrolled part, and that part inside the window.
  auto in_view = [&](const QString& element) {
    QQuickItem* scroll = item(name + ":scroll");
    QQuickItem* e = item(element);
    if (!scroll || !e) return false;
    const QRectF box = e->mapRectToItem(scroll, QRectF(0, 0, e->width(), e->height()));
    return box.top() >= -0.5 && box.bottom() <= scroll->height() + 0.5;
  };
  auto open_menu = [&] {
    if (!shown(name + ":scroll")) {
      ASSERT_TRUE(click(QStringLiteral("default-model")));
    }
    ASSERT_TRUE(shown(name + ":scroll"));
    QQuickItem* scroll = item(name + ":scroll");
    const QRectF face = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
    EXPECT_GE(face.top(), 8.0) << "the menu opens inside the window";
    EXPECT_LE(face.bottom(), height - 8.0) << "the menu runs past the window's bottom edge";
  };
  auto key = [&](Qt::Key k) {
    QTest::keyClick(scene().window(), k);
    settle();
  };

  open_menu();
  if (HasFatalFailure()) return;
  const int last = last_index();
  ASSERT_GE(last, 32) << "a menu of the models of two instances";
  const QString last_item = name + ":" + QString::number(last);
  EXPECT_FALSE(in_view(last_item)) << "the window holds the whole menu: nothing to scroll";

  // The wheel.
  QQuickItem* scroll = item(name + ":scroll");
  const QPoint over = scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2)).toPoint();
  ulong stamp = 1000;
  for (int turn = 0; turn < 200 && !in_view(last_item); ++turn) {
    QWheelEvent wheel(over, scene().window()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setTimestamp(stamp += 100);  // a wheel's turns come apart in time
    QCoreApplication::sendEvent(scene().window(), &wheel);
    settle();
  }
  EXPECT_TRUE(in_view(last_item)) << "the wheel does not reach the last item (scrolled to "
                                  << scroll->property("contentY").toDouble() << ")";
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown(name + ":scroll"));

  // Down, once per item.
  open_menu();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(in_view(last_item)) << "it opens at its top again";
  for (int i = 0; i < 2 * last && !in_view(last_item); ++i) key(Qt::Key_Down);
  EXPECT_TRUE(in_view(last_item)) << "Down does not reach the last item";
  key(Qt::Key_Escape);

  // End, then Enter picks it.
  open_menu();
  if (HasFatalFailure()) return;
  key(Qt::Key_End);
  EXPECT_TRUE(in_view(last_item)) << "End does not reach the last item";
  key(Qt::Key_Return);
  jobs.wait_idle();
  EXPECT_FALSE(shown(name + ":scroll"));
  ASSERT_TRUE(settings_store::snapshot().default_model.has_value());
  EXPECT_NE(settings_store::snapshot().default_model->find("stub/model-15"), std::string::npos)
      << *settings_store::snapshot().default_model;
}

// One row of a settings menu is lit at a time: the one the pointer last came onto, and the keys
// walk on from there.
TEST_F(SettingsPagesWindowTest, AMenuLightsOneRowAtATime) {
  open();
  const QString name = QStringLiteral("dropdown-menu:default-access");
  const auto row = [&](int i) { return item(name + ":" + QString::number(i)); };
  ASSERT_TRUE(click("default-access"));
  ASSERT_TRUE(shown(name + ":0"));
  std::vector<int> usable;
  for (int i = 0; row(i); ++i)
    if (row(i)->property("usable").toBool()) usable.push_back(i);
  ASSERT_GE(usable.size(), 3u) << "a menu of at least three choices";
  const auto lit = [&] {
    std::vector<int> rows;
    for (int i = 0; row(i); ++i)
      if (test::lit_row(row(i))) rows.push_back(i);
    return rows;
  };
  const auto move_onto = [&](int i) {
    test::move_onto(scene().window(), row(i));
    settle();
  };
  const auto key = [&](Qt::Key k) {
    QTest::keyClick(scene().window(), k);
    settle();
  };
  EXPECT_EQ(lit(), std::vector<int>{}) << "nothing is lit as the menu opens";

  move_onto(usable[0]);
  EXPECT_EQ(lit(), std::vector<int>{usable[0]}) << "the row the pointer came onto";
  key(Qt::Key_Down);
  EXPECT_EQ(lit(), std::vector<int>{usable[1]}) << "Down walks on from the pointer's row, which goes dark";

  move_onto(usable[2]);
  EXPECT_EQ(lit(), std::vector<int>{usable[2]}) << "the pointer takes the highlight back";
  key(Qt::Key_Up);
  EXPECT_EQ(lit(), std::vector<int>{usable[1]});
  // Enter picks the lit row: the trigger then shows its label.
  QStringList texts;
  for (QQuickItem* part : row(usable[1])->findChildren<QQuickItem*>())
    if (part->inherits("QQuickText") && part->isVisible()) texts << part->property("text").toString();
  key(Qt::Key_Return);
  jobs.wait_idle();
  EXPECT_FALSE(shown(name + ":0"));
  const QString label = item("default-access")->property("label").toString();
  EXPECT_TRUE(texts.contains(label)) << label.toStdString() << " is not in " << texts.join(", ").toStdString();
}

TEST_F(SettingsPagesWindowTest, ProvidersListPageVariablesAndTheWizard) {
  open();
  ASSERT_TRUE(click("settings-page-Providers"));
  ASSERT_TRUE(shown("provider-claude"));
  EXPECT_TRUE(shown("provider-pi"));
  EXPECT_TRUE(shown("provider-led-claude"));
  EXPECT_TRUE(shown("accent-swatch"));
  EXPECT_TRUE(shown("provider-binary"));
  EXPECT_FALSE(shown("remove-provider")) << "the built-in instance";
  EXPECT_TRUE(shown("row-provider-health-check-interval"));
  ASSERT_TRUE(click("add-env"));
  ASSERT_TRUE(shown("env-key:0"));
  ASSERT_TRUE(click("env-key:0-input"));
  type("API_KEY");
  ASSERT_TRUE(click("env-sensitive:0"));
  EXPECT_TRUE(settings_store::provider_instance("claude")->env.at(0).sensitive);
  ASSERT_TRUE(click("env-value:0-input"));
  type("secret");
  QTest::keyClick(scene().window(), Qt::Key_Return);
  settle();
  EXPECT_EQ(load_secrets().at("claude/API_KEY"), "secret");
  EXPECT_EQ(settings_store::provider_instance("claude")->env.at(0).value, "");
  EXPECT_EQ(item("env-value:0-input")->property("text").toString(), "") << "the field was emptied";
  shoot("providers");

  ASSERT_TRUE(click("provider-pi"));
  EXPECT_EQ(item("provider-title")->property("text").toString(), "Pi");
  ASSERT_TRUE(click("add-provider-row"));
  ASSERT_TRUE(shown("wizard-kind-pi"));
  shoot("providers-wizard");
  ASSERT_TRUE(click("wizard-kind-pi"));
  ASSERT_TRUE(click("wizard-next"));
  ASSERT_TRUE(click("wizard-label-input"));
  type("Team A/B");
  ASSERT_TRUE(click("wizard-next"));
  EXPECT_EQ(item("wizard-id-input")->property("text").toString(), "pi_team_a_b");
  ASSERT_TRUE(click("wizard-next"));
  EXPECT_FALSE(shown("wizard-next"));
  ASSERT_TRUE(settings_store::has_provider_instance("pi_team_a_b"));
  EXPECT_TRUE(shown("provider-pi_team_a_b"));
  EXPECT_EQ(item("provider-title")->property("text").toString(), "Team A/B");
}

// The usage-hub editor stands at the page's end, under the Providers card and its Advanced row. A
// hub added there reaches the settings through the window's settings service, its key going to
// secrets.json alone; its remove button takes it out again.
TEST_F(SettingsPagesWindowTest, TheHubEditorStandsBelowTheProvidersCard) {
  open();
  ASSERT_TRUE(click("settings-page-Providers"));
  ASSERT_TRUE(item("provider-list"));
  scroll_to("usage-providers");
  QQuickItem* hubs = item("usage-providers");
  QQuickItem* list = item("provider-list");
  QQuickItem* advanced = item("row-provider-health-check-interval");
  ASSERT_TRUE(hubs && list && advanced) << "the card and the row are made while the editor shows";
  const auto top = [](QQuickItem* i) { return i->mapToScene(QPointF(0, 0)).y(); };
  EXPECT_GE(top(hubs), top(list) + list->height());
  EXPECT_GE(top(hubs), top(advanced) + advanced->height());
  EXPECT_LT(std::abs(hubs->mapToScene(QPointF(0, 0)).x() - list->mapToScene(QPointF(0, 0)).x()), 1.0)
      << "in the page's column";

  ASSERT_TRUE(click_in_view("add-hub"));
  ASSERT_TRUE(shown("hub-form"));
  ASSERT_TRUE(click_in_view("hub-save"));
  EXPECT_EQ(item("hub-error")->property("text").toString(), "The hub needs a URL.");
  ASSERT_TRUE(click_in_view("hub-name"));
  type("Office");
  ASSERT_TRUE(click_in_view("hub-url"));
  type("http://127.0.0.1:8317");
  ASSERT_TRUE(click_in_view("hub-key"));
  type("k3y");
  ASSERT_TRUE(click_in_view("hub-save"));
  jobs.wait_idle();
  settle();
  EXPECT_FALSE(shown("hub-form"));
  const auto saved = settings_store::usage_hubs();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, "Office");
  EXPECT_EQ(saved[0].url, "http://127.0.0.1:8317");
  EXPECT_EQ(saved[0].key, "") << "the key is not in settings.json";
  EXPECT_EQ(load_secrets().at(usage_hub_secret_key(0)), "k3y");
  scroll_to("remove-hub:0");
  shoot("providers-hub-editor");
  ASSERT_TRUE(click_in_view("remove-hub:0"));
  jobs.wait_idle();
  settle();
  EXPECT_TRUE(settings_store::usage_hubs().empty());
  EXPECT_FALSE(load_secrets().contains(usage_hub_secret_key(0)));
}

// Only a left press on the dimmed backdrop closes the wizard, unsaved fields and all; it opens
// again from fresh fields.
TEST_F(SettingsPagesWindowTest, ALeftPressOnTheBackdropClosesTheWizard) {
  open();
  ASSERT_TRUE(click("settings-page-Providers"));
  ASSERT_TRUE(click("add-provider-row"));
  ASSERT_TRUE(click("wizard-kind-pi"));
  ASSERT_TRUE(click("wizard-next"));
  ASSERT_TRUE(click("wizard-label-input"));
  type("Half typed");
  const QPoint corner(6, 6);  // the backdrop, away from the dialog
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(scene().window(), button, {}, corner);
    settle();
    EXPECT_TRUE(shown("wizard-label-input")) << "button " << int(button);
  }
  EXPECT_EQ(view().page(), "providers") << "nothing under the backdrop was reached";
  QTest::mousePress(scene().window(), Qt::LeftButton, {}, corner);
  settle();
  EXPECT_FALSE(shown("wizard-label-input"));
  EXPECT_FALSE(shown("add-provider-backdrop"));
  QTest::mouseRelease(scene().window(), Qt::LeftButton, {}, corner);
  settle();
  EXPECT_FALSE(settings_store::has_provider_instance("pi_half_typed")) << "nothing saved";
  ASSERT_TRUE(click("add-provider-row"));
  ASSERT_TRUE(click("wizard-kind-pi"));
  ASSERT_TRUE(click("wizard-next"));
  EXPECT_EQ(item("wizard-label-input")->property("text").toString(), "") << "fresh fields";
}

// "/" on the settings window itself moves the keys to the search without typing; with Control or
// Alt it does nothing here; Shift is not looked at; in a field, or in the search, it is typed.
TEST_F(SettingsPagesWindowTest, SlashFocusesTheSearchFromTheWindowItself) {
  open();
  QQuickWindow* w = scene().window();
  ASSERT_EQ(w->activeFocusItem(), item("settings-window"));
  for (Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier}) {
    QTest::keyClick(w, Qt::Key_Slash, m);
    settle();
    EXPECT_EQ(w->activeFocusItem(), item("settings-window")) << int(m);
  }
  QTest::keyClick(w, '/');
  settle();
  EXPECT_EQ(w->activeFocusItem(), item("settings-search-input"));
  EXPECT_EQ(view().search_text(), "") << "the slash is not typed";
  QTest::keyClick(w, '/');
  settle();
  EXPECT_EQ(view().search_text(), "/") << "now it is the field's";

  view().clearSearch();
  item("settings-window")->forceActiveFocus();
  settle();
  QTest::keyClick(w, Qt::Key_Slash, Qt::ShiftModifier);
  settle();
  EXPECT_EQ(w->activeFocusItem(), item("settings-search-input")) << "Shift held";
  EXPECT_EQ(view().search_text(), "");

  view().setSearchText(QStringLiteral("Add project starts in"));
  view().openResult(0);
  for (int frame = 0; frame < 10; ++frame) {
    settle();
    QTest::qWait(16);
  }
  ASSERT_TRUE(click("add_project_dir-input"));
  QTest::keyClick(w, '/');
  settle();
  EXPECT_EQ(item("add_project_dir-input")->property("text").toString(), "/");
  EXPECT_NE(w->activeFocusItem(), item("settings-search-input"));
}

// A right press on a choice of the sidebar's scope picker closes it and opens the settings on
// General, whichever page they showed last.
TEST_F(SettingsPagesWindowTest, ARightPressOnAScopeChoiceOpensGeneral) {
  open();
  view().showPage("diagnostics");
  settle();
  view().close();
  settle();
  ASSERT_FALSE(view().is_open());
  ASSERT_TRUE(click("project-scope"));
  ASSERT_TRUE(shown("scope-choice-1"));
  ASSERT_TRUE(click("scope-choice-1", Qt::RightButton));
  EXPECT_FALSE(shown("scope-choice-1")) << "the picker closed";
  EXPECT_TRUE(view().is_open());
  EXPECT_EQ(view().page(), "general");
  EXPECT_FALSE(window->sidebar()->state().project_scope.has_value()) << "the choice was not picked";
}

TEST_F(SettingsPagesWindowTest, KeybindingsGroupsKeycapsAndTheEmptyNote) {
  open();
  ASSERT_TRUE(click("settings-page-Keybindings"));
  EXPECT_EQ(view().page(), "keybindings");
  ASSERT_TRUE(shown("section-keybindings"));
  ASSERT_TRUE(shown("keybindings-search"));
  EXPECT_TRUE(shown("keybinding-group-Navigation"));
  EXPECT_TRUE(shown("keybinding-sidebar.toggle-Always"));
  EXPECT_FALSE(shown("keybindings-empty"));
  EXPECT_FALSE(shown("keybinding-group-Project scripts")) << "no bindings in it";
  shoot("keybindings");

  ASSERT_TRUE(click("keybindings-search-input"));
  type("ctrl+shift+");
  EXPECT_TRUE(shown("keybinding-thread.previous-Always"));
  EXPECT_FALSE(shown("keybinding-sidebar.toggle-Always")) << "Ctrl+B has no Shift";
  type("zzz");
  EXPECT_TRUE(shown("keybindings-empty"));
  for (const char* g : {"Navigation", "Threads", "Composer", "Terminal", "Other"})
    EXPECT_FALSE(shown(QStringLiteral("keybinding-group-") + g)) << g;
}

// Every id of the search's index is a real element: a result opened on a page the window has
// shows the row of that id, which reports where it was laid out. An "under" row may fall back to
// the row it is drawn under only while it is hidden.
TEST_F(SettingsPagesWindowTest, EverySearchIdOpensToItsRow) {
  open();
  // Opens the result of `e` and waits for the row it lands on to report its place: that row's id.
  auto open_entry = [this](const settings_search::SearchEntry& e) -> std::string {
    view().setSearchText(QString::fromUtf8(e.title.data(), qsizetype(e.title.size())));
    const auto results = view().current_results();
    const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.id == e.id; });
    if (it == results.end()) return "(not found by its title)";
    view().openResult(int(it - results.begin()));
    // The jump tries for some frames, then falls back to the parent row; the first frames of a
    // page made now may take long on a loaded machine.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
      settle();
      if (view().target() && view().target()->bounds->has_value()) return view().target()->id;
      if (!view().target() || frames.empty()) break;  // the jump ended without a row
    }
    settle();
    if (view().target() && view().target()->bounds->has_value()) return view().target()->id;
    return "(nothing reported)";
  };
  int checked = 0;
  std::vector<std::string> missing;
  // The setting rows the window's pages registered (the key bindings' lead to one section).
  std::vector<settings_search::SearchEntry> index;
  for (const auto& e : settings_search::search_index(view().pages()))
    if (e.kind == 0) index.push_back(e);
  for (const settings_search::SearchEntry& e : index) {
    const std::string reached = open_entry(e);
    const bool hidden_under = e.parent && reached == *e.parent;
    if (reached != e.id && !hidden_under) missing.push_back(std::string(e.id) + " -> " + reached);
    EXPECT_EQ(view().page().toStdString(), e.page) << e.id;
    ++checked;
  }
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const auto& m : missing) all += m + "\n";
    return all;
  }();
  EXPECT_EQ(checked, 76) << "every id of the index";

  // The days stepper shows under its switch once that is on; then its own row is found.
  const auto days = std::find_if(index.begin(), index.end(), [](const auto& e) { return e.id == "days-before-auto-settle"; });
  ASSERT_NE(days, index.end());
  EXPECT_EQ(open_entry(*days), "auto-settle-inactive-threads") << "hidden: its parent row";
  service->update([](Settings& s) { s.auto_settle_inactive = true; });
  settle();
  EXPECT_EQ(open_entry(*days), "days-before-auto-settle");
}

TEST_F(SettingsPagesWindowTest, TheSearchOpensTheKeybindingsSectionForABindingHit) {
  open();
  ASSERT_TRUE(click("settings-search-input"));
  type("sidebar toggle");
  ASSERT_FALSE(view().result_rows().rows().empty());
  EXPECT_EQ(view().result_rows().rows().back().title, "Sidebar: Toggle");
  view().openResult(int(view().result_rows().rows().size()) - 1);
  QTest::qWait(100);
  settle();
  EXPECT_EQ(view().page(), "keybindings");
  EXPECT_EQ(view().target_id(), "keybindings");
  ASSERT_TRUE(view().target());
  EXPECT_TRUE(view().target()->bounds->has_value()) << "the section reported where it is";
}

std::unique_ptr<process::ChildProcess> sleeping_child() {
  process::Command command;
  command.program = "/bin/sleep";
  command.args = {"30"};
  command.env = process::Environment::current();
  process::SpawnOptions options;
  options.stdin_mode = options.stdout_mode = options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "diag";
  auto child = process::ChildProcess::spawn(command, options, {});
  return child ? std::move(*child) : nullptr;
}

TEST_F(SettingsPagesWindowTest, DiagnosticsListsTheProgramAndKillsAChild) {
  auto child = sleeping_child();
  ASSERT_TRUE(child);
  const QString pid = QString::number(child->pid());
  open();
  view().showPage("diagnostics");
  settle();
  ASSERT_TRUE(shown("resource-monitor"));
  ASSERT_TRUE(shown("live-processes"));
  const QString self = QString::number(::getpid());
  for (int i = 0; i < 50 && !shown("process-" + pid); ++i) {
    QTest::qWait(40);
    click("refresh-processes");
  }
  ASSERT_TRUE(shown("process-" + self)) << "the program's own row";
  EXPECT_FALSE(shown("signal-KILL-" + self)) << "never the program itself";
  ASSERT_TRUE(shown("process-" + pid));
  EXPECT_TRUE(shown("signal-INT-" + pid));
  EXPECT_TRUE(item("refresh-monitor-checked")->property("text").toString().startsWith("Checked "));
  EXPECT_GE(item("monitor-Process count")->property("text").toString().toInt(), 2);
  shoot("diagnostics");
  scroll_to("process-" + pid);
  ASSERT_TRUE(click("signal-KILL-" + pid));
  ASSERT_TRUE(child->wait_for(std::chrono::seconds(5)));
  for (int i = 0; i < 50 && shown("process-" + pid); ++i) {
    QTest::qWait(40);
    click("refresh-processes");
  }
  EXPECT_FALSE(shown("process-" + pid)) << "gone from the table";
}

// The licences open at their top, whatever the page before them was scrolled to (the General
// page's link to them is near its end).
TEST_F(SettingsPagesWindowTest, LicencesOpenAtTheirTop) {
  open();
  ASSERT_NO_FATAL_FAILURE(scroll_to("view-licenses"));
  QQuickItem* s = item("settings-scroll");
  const double top = s->property("originY").toDouble() - s->property("topMargin").toDouble();
  ASSERT_GT(s->property("contentY").toDouble(), top + 100) << "the General page is scrolled down";
  ASSERT_TRUE(click("view-licenses"));
  ASSERT_EQ(view().shown_page(), "licenses");
  settle();
  s = item("settings-scroll");
  EXPECT_DOUBLE_EQ(s->property("contentY").toDouble(), s->property("originY").toDouble() - s->property("topMargin").toDouble());
  ASSERT_TRUE(shown("licenses-count"));
  const qreal at = item("licenses-count")->mapToItem(s, QPointF(0, 0)).y();
  EXPECT_GE(at, 0);
  EXPECT_LT(at, 120) << "the page's head is at the top of the view";
  shoot("licenses-opened");
}

TEST_F(SettingsPagesWindowTest, LicencesSearchCountAndFolding) {
  open();
  view().showPage("licenses");
  settle();
  const std::size_t total = licenses::license_notices(licenses::built_package_table()).size();
  ASSERT_TRUE(shown("licenses-count"));
  EXPECT_EQ(item("licenses-count")->property("text").toString(), QString::number(total) + " notices");
  EXPECT_FALSE(shown("licenses-search")) << "a button until it is opened";
  ASSERT_TRUE(shown("license:0"));
  EXPECT_TRUE(shown("license-source:0")) << "the fonts have a web address";
  EXPECT_FALSE(shown("license-source:2")) << "Claude Rido has none";
  ASSERT_TRUE(click("license:0"));
  shoot("licenses");
  ASSERT_TRUE(click("license:0"));

  ASSERT_TRUE(click("search-licenses"));
  ASSERT_TRUE(shown("licenses-search"));
  EXPECT_TRUE(item("licenses-search-input")->hasActiveFocus());
  type("isc");
  EXPECT_TRUE(item("licenses-count")->property("text").toString().endsWith(" of " + QString::number(total)));
  EXPECT_TRUE(shown("license:0"));
  type("zzzz");
  EXPECT_TRUE(shown("licenses-empty"));
  EXPECT_EQ(item("licenses-count")->property("text").toString(), "0 of " + QString::number(total));
}

}  // namespace
}  // namespace qc::ui
