// A feature that is not part of the program, registered through the host the way every feature
// is: its panel in a slot (made when first shown), an action with its own key, a request with
// data that another part sends, a palette command and a followed setting, all working in the real
// frame in an offscreen window, through the host's operations only.
#include <gtest/gtest.h>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "ui/palette/palette_feature.h"
#include "ui/palette/palette_overlay.h"
#include "ui/workspace/frame_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

struct StandInToggle final : toolkit::UnitAction<StandInToggle> {
  static constexpr std::string_view kName = "stand_in::Toggle";
};

// A request that carries its value to the one handler that answers it.
struct RelabelStandIn final : toolkit::DataAction<RelabelStandIn> {
  static constexpr std::string_view kName = "stand_in::Relabel";
  explicit RelabelStandIn(QString label) : label(std::move(label)) {}
  QString label;
};
struct NobodyAnswers final : toolkit::DataAction<NobodyAnswers> {
  static constexpr std::string_view kName = "stand_in::NobodyAnswers";
};

// The panel's view model: what the panel shows, and how often the followed keys were read.
class StandInModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString label READ label NOTIFY changed)
 public:
  QString label() const { return label_; }
  void set_label(QString label) {
    label_ = std::move(label);
    emit changed();
  }
 signals:
  void changed();

 private:
  QString label_ = "stand-in";
};

class StandInFeature : public Feature {
 public:
  void attach(FeatureHost& host) override {
    Panel panel;
    panel.id = "standin-panel";
    panel.slot = Slot::RightPanel;
    panel.component = QUrl::fromLocalFile(QStringLiteral(QC_UI_WORKSPACE_TEST_DIR "/StandInPanel.qml"));
    panel.surface = SurfaceEntry{"Stand-in", "Z", "bot", false};
    panel.make = [this](Session*) {
      ++made;
      model = new StandInModel;
      return model.data();
    };
    host.add_panel(std::move(panel));

    host.on_action<StandInToggle>([this, &host] {
      ++toggled;
      host.toggle_surface("standin-panel");
      return true;
    });
    // Passed on while there is no panel to relabel.
    host.on_action<RelabelStandIn>([this](const RelabelStandIn& relabel) {
      if (!model) return false;
      model->set_label(relabel.label);
      return true;
    });
    host.bind_key("ctrl-alt-z", std::make_shared<StandInToggle>(), "");

    host.add_commands([this] {
      CommandRow row;
      row.label = "Show the stand-in";
      row.icon = "bot";
      row.action = StandInToggle::static_type_id();
      return std::vector<CommandRow>{row};
    });

    host.follow_settings({"show_costs"}, [this](const QStringList& keys) {
      ++followed;
      if (model) model->set_label(settings_store::snapshot().show_costs ? "costs shown" : "costs hidden");
    });
  }

  int made = 0;
  int toggled = 0;
  int followed = 0;
  QPointer<StandInModel> model;
};

class FeatureHostTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> settings_service;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<testing::FrameScene> scene;
  StandInFeature* standin = nullptr;

  void SetUp() override {
    std::filesystem::create_directories(project);
    actions::register_actions(registry);
    registry.add<StandInToggle>();
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    ws = start(project.string());
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    scene = std::make_unique<testing::FrameScene>(ws.get(), settings_service.get(), &jobs, keys, registry,
                                                   [this](FrameModel& frame) {
                                                     auto feature = std::make_unique<StandInFeature>();
                                                     standin = feature.get();
                                                     frame.add_feature(std::move(feature));
                                                     frame.add_feature(std::make_unique<palette::PaletteFeature>());
                                                   });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }
};

TEST_F(FeatureHostTest, PanelActionKeyCommandAndSettingWorkInTheRealFrame) {
  // Registered, not yet made: nothing shows it.
  EXPECT_EQ(standin->made, 0);
  EXPECT_FALSE(scene->shown("standin-panel"));

  // Its key reaches its handler, which shows the panel; the panel is made then, once.
  scene->key(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(standin->toggled, 1);
  EXPECT_EQ(standin->made, 1);
  ASSERT_TRUE(scene->shown("standin-panel"));
  EXPECT_EQ(scene->item("standin-label")->property("text").toString(), "stand-in");
  EXPECT_EQ(scene->frame().panel_model("standin-panel"), standin->model.data());

  // A request with data reaches its handler with the value; one nobody answers is not taken.
  EXPECT_TRUE(scene->frame().trigger(RelabelStandIn("relabelled")));
  EXPECT_EQ(scene->item("standin-label")->property("text").toString(), "relabelled");
  EXPECT_FALSE(scene->frame().trigger(NobodyAnswers()));

  // The picker lists it among the surfaces, with its letter.
  const auto surfaces = scene->frame().surfaces();
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0].entry.key, "Z");
  scene->key(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(scene->shown("standin-panel"));
  EXPECT_EQ(standin->made, 1) << "hidden, the panel keeps its model";

  // The palette lists its command with the key's label, and choosing it runs the action.
  scene->key(Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("command-palette"));
  scene->type("stand-in");
  auto* overlay = qobject_cast<palette::PaletteOverlay*>(scene->frame().panel_model("palette-backdrop"));
  ASSERT_TRUE(overlay && overlay->palette());
  const auto items = overlay->palette()->items();
  const auto row = std::find_if(items.begin(), items.end(),
                                [](const palette::PaletteItem& i) { return i.label == "Show the stand-in"; });
  ASSERT_NE(row, items.end());
  EXPECT_EQ(row->shortcut, std::optional<std::string>("Ctrl+Alt+Z"));
  scene->key(Qt::Key_Return);
  EXPECT_EQ(standin->toggled, 3);
  EXPECT_TRUE(scene->shown("standin-panel"));

  // A followed key changing reaches it; another key does not.
  settings_service->update([](Settings& s) { s.theme_mode = ThemeMode::Dark; });
  EXPECT_EQ(standin->followed, 0);
  const bool costs = settings_store::snapshot().show_costs;
  settings_service->update([costs](Settings& s) { s.show_costs = !costs; });
  scene->settle();
  EXPECT_EQ(standin->followed, 1);
  EXPECT_EQ(scene->item("standin-label")->property("text").toString(), costs ? "costs hidden" : "costs shown");
}

}  // namespace
}  // namespace qc::ui

#include "feature_host_test.moc"
