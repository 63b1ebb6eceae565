// Installing the palette: which palette the settings pick, identity compare, the widget
// kit's mode, fonts and colour slots, and the QML face of the palette.
#include <gtest/gtest.h>
#include <QFont>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPalette>

#include "qml_scene.h"
#include "toolkit/root_view.h"
#include "ui/metal/kit_theme.h"
#include "ui/metal/palette_link.h"
#include "ui/metal/palette_object.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/shadow_list_value.h"
#include "ui/metal/theme.h"
#include "ui/metal/theme_preview_layout.h"
#include "ui/themes/theme_list.h"

namespace qc::metal {
namespace {

class Theme : public ::testing::Test {
 protected:
  // The settings as the settings service hands them on, then the theme applied for a window.
  bool apply_theme(bool window_dark) {
    theme.set_settings(settings);
    return theme.apply(window_dark);
  }
  const Palette& palette() const { return theme.palette(); }
  const Palette* installed_palette() const { return theme.installed_palette(); }
  const KitTheme& kit_theme() const { return theme.kit_theme(); }
  int kit_theme_generation() const { return theme.kit_theme_generation(); }
  PaletteObject& active_palette_object() { return theme.active_palette_object(); }

  ThemeState theme;
  themes::ThemeSettings settings;
};

TEST_F(Theme, FollowsTheSettingsAndTheWindowAndComparesByIdentity) {
  settings = {"bone", "system", "graphite"};
  apply_theme(false);
  EXPECT_EQ(installed_palette(), &bone());
  const int generation = kit_theme_generation();
  EXPECT_FALSE(apply_theme(false));  // unchanged: nothing installed, the kit untouched
  EXPECT_EQ(kit_theme_generation(), generation);

  // "system" with the window turning dark, then back.
  EXPECT_TRUE(apply_theme(true));
  EXPECT_EQ(&palette(), &graphite());
  EXPECT_TRUE(kit_theme().dark);
  EXPECT_EQ(kit_qpalette(kit_theme()).color(QPalette::Window), to_qcolor(graphite().window_bg));
  // The platform's own palette stays readable: installing a dark theme does not make the
  // (light) offscreen desktop look dark.
  EXPECT_FALSE(system_appearance_dark());
  EXPECT_TRUE(apply_theme(false));
  EXPECT_EQ(&palette(), &bone());
  EXPECT_FALSE(kit_theme().dark);

  settings = {"bone", "dark", "bone"};  // a light theme named as the dark one
  apply_theme(false);
  EXPECT_EQ(&palette(), &graphite());
  settings = {"no-such-theme", "light", "graphite"};
  apply_theme(true);
  EXPECT_EQ(&palette(), &bone());
  settings = {"bone", "dark", "dracula"};
  apply_theme(false);
  EXPECT_EQ(&palette(), &themes::find_palette("dracula", true));
  EXPECT_EQ(active_palette_object().palette(), &palette());
  EXPECT_EQ(active_palette_object().window_bg(), to_qcolor(palette().window_bg));
}

// The desktop switching between light and dark while the program runs: the platform's palette
// changes, and with theme_mode "system" the theme follows it.
TEST(ThemeAppearance, FollowsTheDesktopWhileRunning) {
  QPalette dark, light;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  light.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
  light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
  EXPECT_TRUE(appearance_is_dark(dark));
  EXPECT_FALSE(appearance_is_dark(light));

  const QPalette original = QGuiApplication::palette();
  ThemeState theme;  // the default settings: "system"
  theme.follow_appearance();
  EXPECT_EQ(theme.installed_palette(), &bone());  // the offscreen desktop is light
  QGuiApplication::setPalette(dark);
  EXPECT_TRUE(QTest::qWaitFor([&] { return theme.installed_palette() == &graphite(); }, 1000));
  EXPECT_TRUE(theme.kit_theme().dark);
  QGuiApplication::setPalette(light);
  EXPECT_TRUE(QTest::qWaitFor([&] { return theme.installed_palette() == &bone(); }, 1000));

  // A theme that is not told to follow stays as it was applied.
  ThemeState still;
  still.apply(false);
  // A fixed mode ignores the desktop.
  theme.set_settings({"bone", "light", "graphite"});
  QGuiApplication::setPalette(dark);
  QTest::qWait(20);
  EXPECT_EQ(theme.installed_palette(), &bone());
  EXPECT_EQ(still.installed_palette(), &bone());
  EXPECT_TRUE(theme.appearance_dark());
  // Back to "system": applied for the desktop as last seen.
  theme.set_settings({"bone", "system", "graphite"});
  EXPECT_EQ(theme.installed_palette(), &graphite());
  QGuiApplication::setPalette(original);
}

// The root view's toasts and dialog are drawn in the installed palette, from the first show on.
TEST(ThemeRootView, TakesEveryInstalledPalette) {
  ThemeState theme;
  theme.set_settings({"bone", "dark", "graphite"});
  theme.apply(false);
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Toolkit
Window {
    width: 300; height: 200
    RootView { anchors.fill: parent }
}
)QML",
                          QUrl(QStringLiteral("qrc:/test/Scene.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  toolkit::RootViewBase* root = toolkit::root_view(scene.window());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(&root->palette(), &graphite());
  theme.set_settings({"bone", "light", "graphite"});
  EXPECT_EQ(&root->palette(), &bone());
}

TEST_F(Theme, KitTakesFontsMeasuresAndPaletteColours) {
  settings = {"bone", "light", "graphite"};
  apply_theme(false);
  settings = {"bone", "dark", "graphite"};
  apply_theme(false);
  const KitTheme& kit = kit_theme();
  const Palette& p = graphite();
  EXPECT_EQ(kit.font_family, "Geist");
  EXPECT_EQ(kit.mono_font_family, "Geist Mono");
  EXPECT_EQ(kit.text_size, 12.5);
  EXPECT_EQ(kit.radius, 12);
  EXPECT_EQ(kit.radius_lg, 16);
  EXPECT_TRUE(kit.shadows);
  EXPECT_EQ(QGuiApplication::font().family(), "Geist");
  using S = KitSlot;
  struct {
    S slot;
    Hsla want;
  } rows[] = {{S::Foreground, p.text_primary},
              {S::TitleBarForeground, p.text_primary},
              {S::Selection, at_opacity(p.text_primary, 16)},
              {S::ScrollbarThumb, at_opacity(p.text_primary, 30)},
              {S::Separator, p.divider},
              {S::Background, p.window_bg},
              {S::ListBackground, at_opacity(p.window_bg, 0)},
              {S::SecondaryHover, p.shade_veil},
              {S::LinkHover, at_opacity(p.info_text, 80)},
              {S::SuccessBackground, at_opacity(p.success, 28)},
              {S::ListEven, p.surface_sunken},
              {S::Secondary, p.well_bottom},
              {S::Popover, p.popover_bg},
              {S::Danger, p.danger_text},
              {S::Warning, p.warning}};
  for (auto r : rows) EXPECT_EQ(kit.color(r.slot), to_qcolor(r.want)) << kit_slot_name(r.slot);
  // 45 slots come from the palette; the rest keep the mode's base colours.
  KitTheme marked = kit_base_theme(true);
  for (QColor& c : marked.colors) c = QColor(1, 2, 3, 4);
  sync_kit_theme(marked, graphite());
  int from_palette = 0;
  for (const QColor& c : marked.colors) from_palette += c != QColor(1, 2, 3, 4);
  EXPECT_EQ(from_palette, 45);
}

TEST(PaletteObject, ExposesEveryFieldUnderItsOwnName) {
  PaletteObject object(&bone());
  const QMetaObject* meta = object.metaObject();
  for (const PaletteColorField& f : palette_color_fields()) {
    const QByteArray name(f.name.data(), qsizetype(f.name.size()));
    const int i = meta->indexOfProperty(name.constData());
    ASSERT_GE(i, 0) << name.constData();
    EXPECT_EQ(meta->property(i).read(&object).value<QColor>(), to_qcolor(bone().*f.member)) << name.constData();
  }
  for (const PaletteShadowField& f : palette_shadow_fields()) {
    const QByteArray name(f.name.data(), qsizetype(f.name.size()));
    const int i = meta->indexOfProperty(name.constData());
    ASSERT_GE(i, 0) << name.constData();
    EXPECT_EQ(shadow_list_from(meta->property(i).read(&object)), bone().*f.member) << name.constData();
  }
  const int revision = object.revision();
  object.set_palette(&bone());
  EXPECT_EQ(object.revision(), revision);  // the same palette changes nothing
  object.set_palette(&graphite());
  EXPECT_EQ(object.revision(), revision + 1);
  EXPECT_TRUE(object.dark());
}

// A view model's palette: graphite's until QML hands it a palette object, then that object's as
// it changes; another object stops the following.
TEST(PaletteLink, FollowsThePaletteObjectItIsGiven) {
  QObject owner;
  int changes = 0;
  PaletteLink link(&owner, [&] { ++changes; });
  EXPECT_EQ(&link.palette(), &graphite());
  EXPECT_EQ(link.object(), nullptr);

  PaletteObject object(&bone());
  EXPECT_TRUE(link.set_object(&object));
  EXPECT_FALSE(link.set_object(&object));
  EXPECT_EQ(link.object(), &object);
  EXPECT_EQ(&link.palette(), &bone());
  EXPECT_EQ(changes, 1);
  object.set_palette(&graphite());
  EXPECT_EQ(&link.palette(), &graphite());
  EXPECT_EQ(changes, 2);

  PaletteObject other(&bone());
  EXPECT_TRUE(link.set_object(&other));
  EXPECT_EQ(&link.palette(), &bone());
  object.set_palette(&bone());
  object.set_palette(&graphite());
  EXPECT_EQ(&link.palette(), &bone());  // the first object no longer counts
  EXPECT_EQ(changes, 3);

  QObject not_a_palette;
  EXPECT_TRUE(link.set_object(&not_a_palette));
  EXPECT_EQ(link.object(), nullptr);
  EXPECT_EQ(&link.palette(), &bone());  // keeps the last palette
}

TEST(ThemePreview, LaysOutTheSameBoxesForEveryPalette) {
  const auto g = layout_preview(themes::theme_preview(graphite()), 170, 120);
  const auto b = layout_preview(themes::theme_preview(bone()), 170, 120);
  ASSERT_EQ(g.size(), b.size());
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(g[i].x, b[i].x);
    EXPECT_EQ(g[i].y, b[i].y);
    EXPECT_EQ(g[i].width, b[i].width);
    EXPECT_EQ(g[i].height, b[i].height);
  }
  // Frame, then the side column's chip: padding 8, 30 wide.
  ASSERT_GE(g.size(), 3u);
  EXPECT_EQ(g[0].width, 170);
  EXPECT_EQ(g[0].radius, 14);
  EXPECT_EQ(g[1].x, 8);
  EXPECT_EQ(g[1].width, 30);
  // The main panel takes the rest of the row, full height less the padding.
  auto panel = std::find_if(g.begin(), g.end(), [](const PreviewBox& x) { return x.radius == 10; });
  ASSERT_NE(panel, g.end());
  EXPECT_EQ(panel->x, 8 + 30 + 8);
  EXPECT_EQ(panel->width, 170 - 8 - 30 - 8 - 8);
  EXPECT_EQ(panel->height, 120 - 16);
  // The primary dot sits at the control's right end, 4 in, centred in its 16 px.
  const PreviewBox& dot = g.back();
  EXPECT_EQ(dot.width, 8);
  EXPECT_EQ(dot.x + dot.width, panel->x + panel->width - 8 - 4);
  EXPECT_EQ(dot.y + dot.height / 2, panel->y + panel->height - 8 - 8);
}

}  // namespace
}  // namespace qc::metal

namespace qc::metal {
namespace {

// The widget kit's own controls (Qt Quick Controls, Basic style) take the palette too.
TEST(KitControls, FollowTheInstalledPalette) {
  ThemeState theme;
  themes::ThemeSettings settings{"bone", "dark", "graphite"};
  theme.set_settings(settings);
  theme.apply(false);
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
Window {
    width: 200; height: 80
    TextField { objectName: "field"; text: "hello" }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto text_colour = [&] {
    return scene.item("field")->property("palette").value<QObject*>()->property("text").value<QColor>();
  };
  EXPECT_EQ(text_colour(), to_qcolor(graphite().text_primary));
  settings.theme_mode = "light";
  theme.set_settings(settings);  // applied again at once
  EXPECT_TRUE(QTest::qWaitFor([&] { return text_colour() == to_qcolor(bone().text_primary); }, 1000));
}

}  // namespace
}  // namespace qc::metal
