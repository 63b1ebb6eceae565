// The palette in the workspace frame, in an offscreen window with the key dispatcher: Ctrl+K
// opens it with the keys in its query, typing filters, Up/Down/Enter/Escape/Backspace act as
// bound, and a chosen row runs the workspace's action.
#include <gtest/gtest.h>

#include <QtQuickTest/quicktest.h>
#include <QDir>
#include <QTest>

#include "ui/metal/qml_scene.h"
#include "ui/palette/palette_fixture.h"
#include "ui/workspace/frame_model.h"

namespace qc::palette {
namespace {

using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Workspace
import Quorline.Toolkit

Window {
    width: 1200; height: 800
    Workspace { anchors.fill: parent; KeyContext.name: "Workspace"; focus: true }
}
)QML";

class PaletteWindow : public test::PaletteFixture {
 protected:
  std::unique_ptr<QmlScene> scene;
  ui::FrameModel* frame = nullptr;

  void open_window() {
    start_workspace();
    scene = std::make_unique<QmlScene>(kScene, QUrl(QStringLiteral("qrc:/test/Scene.qml")), nullptr,
                                       [this](QQmlEngine& engine) { keys.label(engine); });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    keys.dispatch(scene->window());
    QQuickItem* view = scene->item("workspace");
    ASSERT_TRUE(view);
    frame = qobject_cast<ui::FrameModel*>(view->property("frame").value<QObject*>());
    ASSERT_TRUE(frame);
    frame->set_palette_services(services());
    view->setProperty("workspace", QVariant::fromValue<QObject*>(ws.get()));
    view->forceActiveFocus();
    settle();
  }

  void settle() {
    QTest::qWait(20);
    (void)QQuickTest::qWaitForPolish(scene->window());
  }
  QQuickItem* item(const QString& name) { return scene->item(name); }
  bool shown(const QString& name) {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(scene->window(), k, mods);
    settle();
  }
  void type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(scene->window(), *c);
    settle();
  }
  CommandPalette* palette() { return frame->command_palette(); }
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
  ASSERT_TRUE(frame->palette_open());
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

  // Down and Up move the highlight, wrapping.
  for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
  EXPECT_TRUE(palette()->query().empty());
  EXPECT_EQ(palette()->highlighted(), 0);
  key(Qt::Key_Down);
  EXPECT_EQ(palette()->highlighted(), 1);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(palette()->highlighted(), int(palette()->rows().rows().size()) - 1);

  // Backspace on the empty root page pops nothing; Escape closes and gives the keys back.
  key(Qt::Key_Backspace);
  EXPECT_EQ(palette()->depth(), 1);
  key(Qt::Key_Escape);
  EXPECT_FALSE(frame->palette_open());
  settle();
  EXPECT_FALSE(shown("command-palette"));
  EXPECT_NE(scene->window()->activeFocusItem(), item("palette-query"));

  // Ctrl+K twice: open, then closed again.
  key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(frame->palette_open());
  key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(frame->palette_open());
}

TEST_F(PaletteWindow, PagesAndEnterRunTheChosenRow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  key(Qt::Key_K, Qt::ControlModifier);
  type("change theme");
  key(Qt::Key_Return);
  ASSERT_TRUE(frame->palette_open());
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
  EXPECT_FALSE(frame->palette_open());
  ASSERT_TRUE(ws->active());
  EXPECT_EQ(ws->active()->id, "t3");

  // A click on a row runs it too.
  key(Qt::Key_K, Qt::ControlModifier);
  type("thread notifications");
  ASSERT_TRUE(scene->click(QStringLiteral("palette-row0")));
  settle();
  EXPECT_FALSE(frame->palette_open());
  EXPECT_TRUE(frame->settings_open());
}

}  // namespace
}  // namespace qc::palette
