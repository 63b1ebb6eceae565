// The palette in the workspace frame, in an offscreen window with the key dispatcher: Ctrl+K
// opens it with the keys in its query, typing filters, Up/Down/Enter/Escape/Backspace act as
// bound, and a chosen row runs the workspace's action.
#include <gtest/gtest.h>

#include <QDir>

#include <QWheelEvent>

#include "settings/settings_service.h"
#include "support/held_incubation.h"
#include "ui/chat/view/chat_feature.h"
#include "ui/palette/palette_feature.h"
#include "ui/palette/palette_fixture.h"
#include "ui/palette/palette_overlay.h"
#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"
#include "ui/workspace/frame_scene.h"

namespace qc::palette {
namespace {

// The frame with the palette feature on the fixture's services, the settings feature for the
// palette's settings rows, and the threads' chats that take the keys back when the palette closes.
class PaletteWindow : public test::PaletteFixture {
 protected:
  // Rows a list makes ahead of its view wait for `run`; declared first, so it outlives the scene.
  qc::test::HeldIncubation incubation;
  bool hold_rows = false;  // set before open_window
  std::unique_ptr<settings::SettingsService> settings_service;
  // The settings window's pages as the program registers them.
  modules::ModuleHost pages;
  std::unique_ptr<ui::testing::FrameScene> scene;

  void open_window() {
    start_workspace();
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    pages.add_shared(*settings_service);
    qc::test::add_settings_page_modules(pages);
    scene = std::make_unique<ui::testing::FrameScene>(ws.get(), settings_service.get(), &jobs, keys.map, keys.registry,
                                                      [this](ui::FrameModel& frame) {
                                                        frame.add_feature(std::make_unique<chat::ChatFeature>());
                                                        frame.add_feature(std::make_unique<ui::SettingsFeature>(nullptr, &pages));
                                                        frame.add_feature(std::make_unique<PaletteFeature>(services()));
                                                      },
                                                      1200, 800, [this](QQmlEngine& engine) {
                                                        if (hold_rows) engine.setIncubationController(&incubation);
                                                      });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }

  void settle() { scene->settle(); }
  QQuickItem* item(const QString& name) { return scene->item(name); }
  bool shown(const QString& name) { return scene->shown(name); }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { scene->key(k, mods); }
  void type(const char* text) { scene->type(QString::fromUtf8(text)); }
  // The overlay is made the first time the palette opens.
  PaletteOverlay* overlay() { return qobject_cast<PaletteOverlay*>(scene->frame().panel_model("palette-backdrop")); }
  bool palette_open() { return overlay() && overlay()->is_open(); }
  CommandPalette* palette() { return overlay() ? overlay()->palette() : nullptr; }
  ui::SettingsView* settings_window() {
    return qobject_cast<ui::SettingsView*>(scene->frame().panel_model("settings-window"));
  }
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_UI_PALETTE_SHOTS);
    QDir().mkpath(out);
    ASSERT_TRUE(scene->grab().save(out + "/" + name + ".png"));
  }
};

TEST_F(PaletteWindow, KeysOpenFilterNavigateAndClose) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  EXPECT_FALSE(shown("command-palette"));
  key(Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(palette_open());
  ASSERT_TRUE(shown("command-palette"));
  EXPECT_EQ(scene->window()->activeFocusItem(), item("palette-query"));
  EXPECT_TRUE(shown("palette-search-icon"));
  EXPECT_FALSE(shown("palette-back"));
  EXPECT_FALSE(shown("palette-hint-back"));
  shoot("palette-root");
  // The footer's keycaps are the key map's.
  EXPECT_EQ(palette()->navigate_keys(), (QStringList{"\u2191", "\u2193"}));
  EXPECT_EQ(palette()->close_keys(), QStringList{"Esc"});
  EXPECT_EQ(palette()->back_keys(), QStringList{"Backspace"});

  // Typing filters in the model; the list shows its rows.
  type("docs");
  EXPECT_EQ(palette()->query(), "docs");
  ASSERT_TRUE(shown("palette-row0"));
  EXPECT_EQ(palette()->rows().rows().at(0).label, "Write docs");

  // A query nothing matches: the "No matching…" line sits above the footer, not under it.
  type("zzqx");
  settle();
  ASSERT_TRUE(shown("palette-empty"));
  {
    QQuickItem* empty = item("palette-empty");
    QQuickItem* footer = item("palette-footer");
    const QRectF e = empty->mapRectToScene(QRectF(0, 0, empty->width(), empty->height()));
    const QRectF f = footer->mapRectToScene(QRectF(0, 0, footer->width(), footer->height()));
    EXPECT_LE(e.bottom(), f.top() - 8) << "the empty line overlaps the footer";
  }
  for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);

  // Down and Up move the highlight, wrapping.
  for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
  EXPECT_TRUE(palette()->query().empty());
  EXPECT_EQ(palette()->highlighted(), 0);
  key(Qt::Key_Down);
  EXPECT_EQ(palette()->highlighted(), 1);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(palette()->highlighted(), int(palette()->rows().rows().size()) - 1);

  // Backspace on the empty root page pops nothing; Escape closes and gives the keys back to the
  // open thread's composer.
  key(Qt::Key_Backspace);
  EXPECT_EQ(palette()->depth(), 1);
  key(Qt::Key_Escape);
  EXPECT_FALSE(palette_open());
  settle();
  EXPECT_FALSE(shown("command-palette"));
  EXPECT_NE(scene->window()->activeFocusItem(), item("palette-query"));
  EXPECT_EQ(scene->window()->activeFocusItem(), item("composer-input"));

  // Ctrl+K twice: open, then closed again.
  key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(palette_open());
  key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(palette_open());
}

TEST_F(PaletteWindow, PagesAndEnterRunTheChosenRow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  key(Qt::Key_K, Qt::ControlModifier);
  type("change theme");
  key(Qt::Key_Return);
  ASSERT_TRUE(palette_open());
  EXPECT_EQ(palette()->current_page().kind, PalettePage::Kind::Theme);
  EXPECT_TRUE(shown("palette-back"));
  EXPECT_TRUE(shown("palette-hint-back"));
  shoot("palette-themes");
  key(Qt::Key_Backspace);  // empty query: back to the root page
  EXPECT_EQ(palette()->depth(), 1);
  EXPECT_FALSE(shown("palette-back"));

  // Enter on a thread hit closes the palette and opens the thread.
  type("tune");
  key(Qt::Key_Return);
  EXPECT_FALSE(palette_open());
  ASSERT_TRUE(ws->active());
  EXPECT_EQ(ws->active()->id, "t3");

  // A click on a row runs it too.
  key(Qt::Key_K, Qt::ControlModifier);
  type("thread notifications");
  ASSERT_TRUE(scene->click(QStringLiteral("palette-row0")));
  settle();
  EXPECT_FALSE(palette_open());
  ASSERT_TRUE(settings_window());
  EXPECT_TRUE(settings_window()->is_open());
  EXPECT_EQ(settings_window()->page_title(), "General");  // its section, Behavior, is not a page of its own
  EXPECT_TRUE(shown("settings-window"));
}

}  // namespace
}  // namespace qc::palette

namespace qc::palette {
namespace {

// The local folder page scrolled down a long listing, then a name nothing matches and back: a row
// the list was making past the view must not be cancelled by an index the list no longer has (a
// QML warning fails the test), and the rows shown are the listing's again.
TEST_F(PaletteWindow, AFolderListingEmptiedAndFilledWhileScrolledShowsItsRows) {
  const std::filesystem::path many = root.path() / "many";
  for (int i = 0; i < 40; ++i) std::filesystem::create_directories(many / ("f" + std::to_string(100 + i)));
  hold_rows = true;
  ASSERT_NO_FATAL_FAILURE(open_window());
  key(Qt::Key_K, Qt::ControlModifier);
  type("Add project");
  key(Qt::Key_Return);
  type("Local folder");
  key(Qt::Key_Return);
  ASSERT_TRUE(palette()->folder_page());
  palette()->textEdited(QString::fromStdString(many.string() + "/"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return palette()->rows().rows().size() >= 40; }, 10000));
  incubation.run();
  settle();
  QQuickItem* results = item("palette-results");
  ASSERT_NE(results, nullptr);
  const QPointF at = results->mapToScene(QPointF(results->width() / 2, results->height() / 2));
  for (int k = 0; k < 3; ++k) {
    QWheelEvent wheel(at, scene->window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scene->window(), &wheel);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results->property("moving").toBool(); }, 10000));
  type("zz");
  EXPECT_TRUE(palette()->rows().rows().empty());
  key(Qt::Key_Backspace);
  key(Qt::Key_Backspace);
  incubation.run();
  settle();
  ASSERT_GE(palette()->rows().rows().size(), std::size_t(40));
  EXPECT_TRUE(shown("palette-row0"));
}

}  // namespace
}  // namespace qc::palette
