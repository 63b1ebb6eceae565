// The gallery: every element in Graphite, Bone and two derived themes, saved as PNGs in the
// build folder, switching the theme live in one window.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "qml_scene.h"
#include "ui/metal/metal_button.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/theme.h"
#include "ui/themes/theme_list.h"

namespace qc::metal {
namespace {

void expect_near(QRgb got, Hsla want, int tolerance, const char* what) {
  const QColor w = to_qcolor(want);
  EXPECT_LE(std::abs(qRed(got) - w.red()), tolerance) << what;
  EXPECT_LE(std::abs(qGreen(got) - w.green()), tolerance) << what;
  EXPECT_LE(std::abs(qBlue(got) - w.blue()), tolerance) << what;
}

// A pixel 6 px inside the left end of a button, at mid-height: the face at half its gradient.
QRgb face_pixel(const QImage& img, QQuickItem* button) {
  const QPointF p = button->mapToScene(QPointF(6, button->height() / 2));
  return img.pixel(int(p.x()), int(p.y()));
}

TEST(Gallery, EveryElementInFourThemes) {
  QFile file(QStringLiteral(QC_METAL_TEST_DIR "/Gallery.qml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  struct Theme {
    const char* id;
    const char* mode;
  } themes[] = {{"graphite", "dark"}, {"bone", "light"}, {"tokyo-night", "dark"}, {"gruvbox-light", "light"}};
  const QString out = qEnvironmentVariable("QC_BUILD_DIR", QDir::currentPath()) + "/metal-gallery";
  QDir().mkpath(out);

  ThemeState theme;
  themes::ThemeSettings settings;
  settings.theme_mode = "dark";
  settings.dark_theme = "graphite";
  theme.set_settings(settings);
  theme.apply(true);
  testing::QmlScene scene(file.readAll(), QUrl::fromLocalFile(QStringLiteral(QC_METAL_TEST_DIR "/Gallery.qml")),
                          &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QTest::qWait(100);

  QImage previous;
  for (const Theme& t : themes) {
    SCOPED_TRACE(t.id);
    settings.theme_mode = t.mode;
    (t.mode == std::string("dark") ? settings.dark_theme : settings.light_theme) = t.id;
    theme.set_settings(settings);
    const Palette& p = theme.palette();
    ASSERT_EQ(&p, &themes::find_palette(t.id, t.mode == std::string("dark")));
    QTest::qWait(50);
    const QImage img = scene.grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/gallery-" + t.id + ".png"));

    // The window repainted in the new palette at once.
    expect_near(img.pixel(2, img.height() - 2), p.window_bg, 1, "window background");
    for (int style = 0; style < 3; ++style) {
      QQuickItem* button = scene.item(QString("btn-%1-idle").arg(style));
      ASSERT_NE(button, nullptr);
      const ButtonLook look = button_look(p, MetalButtonStyle(style), {});
      expect_near(face_pixel(img, button), mix_colors(look.face_top, look.face_bottom, 0.5f), 4, "button face");
      QQuickItem* pressed = scene.item(QString("btn-%1-pressed").arg(style));
      const ButtonLook down = button_look(p, MetalButtonStyle(style), {true, true});
      expect_near(face_pixel(img, pressed), mix_colors(down.face_top, down.face_bottom, 0.5f), 6, "pressed face");
    }
    // A ghost button has no face until hovered.
    expect_near(face_pixel(img, scene.item("btn-3-idle")), p.window_bg, 2, "ghost face");
    EXPECT_NE(img, previous);
    previous = img;
  }
  // The open dropdown's popover shows on top in every shot.
  QObject* popup = scene.root()->findChild<QObject*>("dropdown-menu:time-format");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->property("visible").toBool());
  EXPECT_EQ(scene.item("empty-popover")->width(), 8);
  EXPECT_EQ(scene.item("empty-popover")->height(), 8);
}

}  // namespace
}  // namespace qc::metal
