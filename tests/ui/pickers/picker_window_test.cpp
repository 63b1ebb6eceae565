// The model picker and the access and reasoning popovers in an offscreen window, driven by
// element id like a user; screenshots of each in two themes go to the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "catalog/catalog.h"
#include "picker_fixture.h"
#include "session/session.h"
#include "ui/metal/qml_scene.h"
#include "ui/pickers/access_picker.h"
#include "ui/pickers/model_picker.h"

namespace qc::pickers::test {
namespace {

using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Pickers

Window {
    width: 420; height: 380
    color: ActivePalette.window_bg
    ModelPicker { objectName: "picker-view"; x: 20; y: 16 }
}
)QML";

const QByteArray kPopovers = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Pickers

Window {
    width: 640; height: 300
    color: ActivePalette.window_bg
    AccessPopover { objectName: "access-view"; x: 16; y: 16 }
    ReasoningPopover { objectName: "reasoning-view"; x: 360; y: 16 }
}
)QML";

// A catalog of the fixture's instances, filled as probes would fill it; favourites are saved
// into `saved`.
struct PickerCatalogFixture {
  std::vector<std::string> saved;
  std::unique_ptr<catalog::Catalog> catalog;

  PickerCatalogFixture() {
    std::vector<ProviderInstance> instances;
    auto entries = sample_entries();
    for (const auto& e : entries) instances.push_back(e.instance);
    catalog::CatalogServices services;
    services.provider_instances = [instances] { return instances; };
    services.set_favorites = [this](std::vector<std::string> f) { saved = std::move(f); };
    catalog = std::make_unique<catalog::Catalog>(services, instances, std::vector<std::string>{"pi:local/llama"});
    for (auto& e : entries) {
      if (!e.instance.enabled) continue;
      catalog::ProbeData data;
      data.models = e.models;
      data.default_model = e.default_model;
      catalog->apply_probe_report(e.instance.id, catalog::ProbeReport{data, std::nullopt});
    }
  }
};

void set_theme(metal::ThemeState& theme, const char* id, bool dark) {
  themes::ThemeSettings settings;
  settings.theme_mode = dark ? "dark" : "light";
  (dark ? settings.dark_theme : settings.light_theme) = id;
  theme.set_settings(settings);
  theme.apply(dark);
}

void shoot(QmlScene& scene, metal::ThemeState& theme, const QString& name) {
  const QString out = QStringLiteral(QC_PICKERS_SHOTS);
  QDir().mkpath(out);
  for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
    set_theme(theme, id, dark);
    QTest::qWait(30);
    const QImage img = scene.grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + "-" + id + ".png"));
  }
}

std::unique_ptr<Session> make_session(Provider provider, std::string instance) {
  ThreadSetup setup;
  setup.instance = std::move(instance);
  setup.project = "/w/app";
  setup.provider = provider;
  SessionServices services;
  services.launch.environment = process::Environment();
  services.launch.environment.set("PATH", "/nonexistent");
  auto s = std::make_unique<Session>("t-1", setup, 1000, services);
  s->status = SessionStatus::Idle;
  return s;
}

// A choice rebuilds the popover's rows; what comes next waits for their new layout.
void settle(QmlScene& scene) { (void)QQuickTest::qWaitForPolish(scene.window()); }

bool click(QmlScene& scene, const QString& name) {
  if (!scene.click(name)) return false;
  settle(scene);
  return true;
}

TEST(PickerWindow, ViewsSearchKeysAndFavourites) {
  PickerCatalogFixture f;
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  QmlScene scene(kScene, QUrl(QStringLiteral("qrc:/test/Scene.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();

  PickerThread thread{"claude", std::string("sonnet"), 0};
  ModelPicker picker(*f.catalog, [&] { return thread; }, [](std::string_view) { return false; });
  std::vector<std::string> chosen;
  picker.on_choose = [&](const catalog::ModelEntry& m) { chosen.push_back(catalog::model_key(m)); };
  scene.item("picker-view")->setProperty("picker", QVariant::fromValue(static_cast<QObject*>(&picker)));
  picker.reset_picker_for_session();
  settle(scene);

  // A favourite resolves: the favourites view, with its row.
  EXPECT_FALSE(picker.state().selected_instance);
  ASSERT_NE(scene.item("model-pi:local/llama"), nullptr);
  shoot(scene, theme, "model-picker-favorites");

  // The provider view by its rail button; the current row is there, legacy models behind their header.
  ASSERT_TRUE(click(scene, "rail-claude"));
  EXPECT_EQ(picker.state().selected_instance, "claude");
  EXPECT_NE(scene.item("model-claude:sonnet"), nullptr);
  EXPECT_EQ(scene.item("model-claude:claude-3-opus"), nullptr);
  ASSERT_TRUE(click(scene, "legacy-models"));
  settle(scene);
  EXPECT_NE(scene.item("model-claude:claude-3-opus"), nullptr);
  shoot(scene, theme, "model-picker-provider");

  // The star saves the favourites and does not choose the row.
  ASSERT_TRUE(click(scene, "star-claude:sonnet"));
  EXPECT_EQ(f.saved, (std::vector<std::string>{"pi:local/llama", "claude:sonnet"}));
  EXPECT_TRUE(chosen.empty());

  // Ctrl+Shift+Down/Up walk the rail and wrap; typing searches and hides the rail.
  QTest::keyClick(scene.window(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(picker.state().selected_instance, "work");
  QTest::keyClick(scene.window(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(scene.window(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(picker.state().selected_instance);
  QTest::keyClick(scene.window(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(picker.state().selected_instance, "pi");
  for (char c : std::string("haiku")) QTest::keyClick(scene.window(), c);
  settle(scene);
  EXPECT_EQ(picker.search_text(), "haiku");
  EXPECT_FALSE(scene.item("model-rail")->isVisible());
  shoot(scene, theme, "model-picker-search");

  // Ctrl+1 chooses the first row; after the first message other instances' rows are locked.
  QTest::keyClick(scene.window(), Qt::Key_1, Qt::ControlModifier);
  settle(scene);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], picker.view().rows[0].key);
  thread.item_count = 2;
  picker.set_search_text("work haiku");
  settle(scene);
  ASSERT_FALSE(picker.view().rows.empty());
  EXPECT_TRUE(picker.view().rows[0].locked);
  QTest::keyClick(scene.window(), Qt::Key_1, Qt::ControlModifier);
  ASSERT_TRUE(click(scene, "model-work:haiku"));
  EXPECT_EQ(chosen.size(), 1u);
  shoot(scene, theme, "model-picker-locked");

  // A disabled instance shows its notice.
  picker.set_search_text("");
  picker.select_instance(std::string("jc"));
  settle(scene);
  EXPECT_EQ(picker.notice().toStdString(), "jcode is turned off in Settings → Providers.");
  EXPECT_TRUE(scene.item("provider-notice")->isVisible());
}

TEST(PickerWindow, AccessAndReasoningPopoversByAgentKind) {
  PickerCatalogFixture f;
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  QmlScene scene(kPopovers, QUrl(QStringLiteral("qrc:/test/Popovers.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();

  auto claude = make_session(Provider::Claude, "claude");
  catalog::ModelEntry haiku = model("claude", "haiku", "Haiku", Provider::Claude);  // no auto mode
  AccessPicker access(*claude, [&] { return std::optional(haiku); });
  const auto levels = {ReasoningLevel::Low, ReasoningLevel::Medium, ReasoningLevel::High};
  ReasoningPicker reasoning(*claude, [&] {
    std::vector<ReasoningOffer> offers{{ReasoningChoice::default_choice(), "Default", "", false}};
    for (auto l : levels) offers.push_back({ReasoningChoice::of_level(l), std::string(label(l)), "", l == ReasoningLevel::High});
    return offers;
  });
  scene.item("access-view")->setProperty("picker", QVariant::fromValue(static_cast<QObject*>(&access)));
  scene.item("reasoning-view")->setProperty("picker", QVariant::fromValue(static_cast<QObject*>(&reasoning)));
  settle(scene);

  ASSERT_TRUE(click(scene, "access-acceptEdits"));
  EXPECT_EQ(claude->permission_mode, PermissionMode::AcceptEdits);
  ASSERT_TRUE(click(scene, "access-auto"));  // not for this model: nothing changes
  EXPECT_EQ(claude->permission_mode, PermissionMode::AcceptEdits);
  ASSERT_TRUE(click(scene, "reasoning-high"));
  EXPECT_EQ(claude->reasoning, ReasoningChoice::of_level(ReasoningLevel::High));
  EXPECT_TRUE(reasoning.reasoning()[3].selected);
  shoot(scene, theme, "access-reasoning-claude");

  // In plan mode the choice is only where the thread returns.
  claude->permission_mode = PermissionMode::Plan;
  ASSERT_TRUE(click(scene, "access-default"));
  EXPECT_EQ(claude->permission_mode, PermissionMode::Plan);
  EXPECT_EQ(claude->mode_before_plan, PermissionMode::Default);

  // Pi: one informing row that does nothing.
  auto pi = make_session(Provider::Pi, "pi");
  pi->permission_mode = PermissionMode::BypassPermissions;
  AccessPicker pi_access(*pi, [] { return std::optional<catalog::ModelEntry>(); });
  scene.item("access-view")->setProperty("picker", QVariant::fromValue(static_cast<QObject*>(&pi_access)));
  settle(scene);
  ASSERT_EQ(pi_access.access().size(), 1u);
  EXPECT_EQ(scene.item("access-default"), nullptr);
  ASSERT_TRUE(click(scene, "access-bypassPermissions"));
  EXPECT_EQ(pi->permission_mode, PermissionMode::BypassPermissions);
  shoot(scene, theme, "access-pi");
}

}  // namespace
}  // namespace qc::pickers::test

namespace qc::pickers::test {
namespace {

TEST(PickerWindow, StreamingChangesOfTheThreadDoNotRebuildThePickers) {
  PickerCatalogFixture f;
  auto s = make_session(Provider::Claude, "claude");
  ModelPicker picker(*f.catalog, *s, [](std::string_view) { return false; });
  AccessPicker access(*s, [] { return std::optional<catalog::ModelEntry>(); });
  int views = 0, rows = 0;
  QObject::connect(&picker, &ModelPicker::viewChanged, [&] { ++views; });
  QObject::connect(&access, &AccessPicker::rowsChanged, [&] { ++rows; });

  s->items.push_back(TimelineItem{item::User{"hi", {}, 0}});
  emit s->changed();  // the conversation started: rows of other instances lock
  EXPECT_EQ(views, 1);
  s->items.push_back(TimelineItem{item::Assistant{"streaming", 0, {}}});
  emit s->changed();  // a delta: nothing the pickers show
  emit s->changed();
  EXPECT_EQ(views, 1);
  EXPECT_EQ(rows, 0);
  s->model = "opus";
  s->permission_mode = PermissionMode::AcceptEdits;
  emit s->changed();
  EXPECT_EQ(views, 2);
  EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace qc::pickers::test
