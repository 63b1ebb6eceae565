// Long boxes rasterised shortened and stretched back must paint what the whole box paints.
#include <gtest/gtest.h>

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "qml_scene.h"
#include "jobs/jobs.h"
#include "ui/metal/box_patch.h"
#include "ui/metal/raster_cache.h"
#include "ui/metal/shadow_box.h"
#include "ui/themes/palette.h"

namespace qc::metal {
namespace {

BoxParams box(float w, float h, float radius, std::optional<BoxFill> fill, ShadowList shadows) {
  BoxParams p;
  p.width = w;
  p.height = h;
  p.radius = radius;
  p.fill = fill;
  p.shadows = std::move(shadows);
  return p;
}

BoxFill gradient(Hsla from, Hsla to, float angle) { return {premultiplied(from), premultiplied(to), angle, 0, 1}; }

// The pieces drawn as the software renderer draws them, on a transparent image of the whole box.
QImage drawn(const BoxParams& params, float dpr) {
  const BoxPatch patch = plan_patch(params, dpr);
  const QImage small = rasterize_box(prepare_box(patch.raster), dpr);
  const QImage whole = rasterize_box(prepare_box(params), dpr);
  const PreparedBox full = prepare_box(params);
  QImage out(whole.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (const PatchPiece& piece : patch_pieces(patch, small.size(), dpr)) {
    const QRectF target((piece.target.x() + full.margin_left) * dpr, (piece.target.y() + full.margin_top) * dpr,
                        piece.target.width() * dpr, piece.target.height() * dpr);
    QImage part = small.copy(piece.source.toRect());
    part.setDevicePixelRatio(1);
    p.drawImage(target, part);
  }
  return out;
}

int largest_difference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

TEST(BoxPatch, StretchedPiecesPaintTheWholeBox) {
  const Palette& pal = bone();
  struct Case {
    const char* what;
    BoxParams params;
    bool cut_x, cut_y;
  };
  const Case cases[] = {
      {"bubble, vertical gradient", box(612.5f, 68, 18, gradient(pal.raised_top, pal.raised_bottom, 180), pal.small_raised_shadow), true, false},
      {"code well, inset shadow", box(700, 130, 14, gradient(pal.well_top, pal.well_bottom, 180), pal.well_shadow), true, false},
      {"button, solid", box(140, 28, 14, solid_fill(premultiplied(pal.button_top)), pal.button_shadow), true, false},
      {"popover, solid, both ways", box(640, 480, 16, solid_fill(premultiplied(pal.popover_bg)), pal.popover_shadow), true, true},
      {"sideways gradient", box(200, 90, 10, gradient(pal.raised_top, pal.raised_bottom, 90), pal.small_raised_shadow), false, true},
      {"slanted gradient", box(300, 90, 10, gradient(pal.raised_top, pal.raised_bottom, 135), pal.small_raised_shadow), false, false},
      {"badge, too short to cut", box(22, 16, 5, solid_fill(premultiplied(pal.button_top)), {}), false, false},
  };
  for (const Case& c : cases) {
    for (float dpr : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(dpr));
      const BoxPatch patch = plan_patch(c.params, dpr);
      EXPECT_EQ(patch.cut_x > 0, c.cut_x);
      EXPECT_EQ(patch.cut_y > 0, c.cut_y);
      EXPECT_LE(largest_difference(drawn(c.params, dpr), rasterize_box(prepare_box(c.params), dpr)), 2);
    }
  }
}

// The whole image of a cut box is exactly what its pieces draw, at the size of the whole box.
TEST(BoxPatch, WholeImageIsWhatThePiecesDraw) {
  const Palette& pal = bone();
  const BoxParams cases[] = {
      box(912, 784, 14, gradient(pal.raised_top, pal.raised_bottom, 180), pal.popover_shadow),
      box(640, 480, 16, solid_fill(premultiplied(pal.popover_bg)), pal.popover_shadow),
      box(280, 707, 10, gradient(pal.raised_top, pal.raised_bottom, 90), pal.small_raised_shadow),
      box(700, 130, 14, gradient(pal.well_top, pal.well_bottom, 180), pal.well_shadow),
  };
  for (const BoxParams& c : cases) {
    for (float dpr : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(dpr));
      const BoxPatch patch = plan_patch(c, dpr);
      ASSERT_TRUE(patch.cut_x > 0 || patch.cut_y > 0);
      const QImage small = rasterize_box(prepare_box(patch.raster), dpr);
      const QImage whole = expand_patch(patch, small, dpr);
      const QImage pieces = drawn(c, dpr);
      ASSERT_EQ(whole.size(), pieces.size());
      EXPECT_EQ(largest_difference(whole.convertToFormat(QImage::Format_ARGB32_Premultiplied), pieces), 0);
      EXPECT_LE(largest_difference(whole, rasterize_box(prepare_box(c), dpr)), 2);
    }
  }
}

// A panel's whole image drawn as its opaque interior (from a copy without alpha) and the bands
// around it is pixel for pixel the image; a box with nothing opaque keeps its one piece.
TEST(BoxPatch, OpaqueInteriorAndItsBandsDrawTheWholeImage) {
  const Palette& pal = bone();
  Hsla solid = pal.popover_bg, clear = pal.popover_bg;
  solid.a = 1;
  clear.a = 0.9f;
  struct Case {
    BoxParams params;
    bool opaque;
  } cases[] = {
      {box(912, 784, 14, gradient(pal.raised_top, pal.raised_bottom, 180), pal.popover_shadow), true},
      {box(280, 707, 10, gradient(pal.raised_top, pal.raised_bottom, 90), pal.small_raised_shadow), true},
      {box(700, 300, 40, solid_fill(premultiplied(solid)), pal.popover_shadow), true},
      {box(640, 480, 16, solid_fill(premultiplied(clear)), pal.popover_shadow), false},
      {box(640, 480, 16, std::nullopt, pal.popover_shadow), false},
  };
  for (const Case& c : cases) {
    for (float dpr : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::to_string(c.params.width) + "x" + std::to_string(c.params.height) + " at " +
                   std::to_string(dpr));
      const BoxPatch patch = plan_patch(c.params, dpr);
      const QImage whole =
          expand_patch(patch, rasterize_box(prepare_box(patch.raster), dpr), dpr).convertToFormat(
              QImage::Format_ARGB32_Premultiplied);
      const QRect hole = opaque_interior(whole);
      ASSERT_EQ(!hole.isEmpty(), c.opaque);
      BoxPatch uncut;
      uncut.raster = c.params;
      const std::vector<PatchPiece> one = patch_pieces(uncut, whole.size(), dpr);
      ASSERT_EQ(one.size(), 1u);
      const std::vector<PatchPiece> pieces = split_around(one.front(), hole);
      if (!c.opaque) {
        EXPECT_EQ(pieces.size(), 1u);
        continue;
      }
      // Most of a panel is its interior, and none of it is translucent.
      EXPECT_GT(double(hole.width()) * hole.height(), 0.5 * c.params.width * c.params.height * dpr * dpr);
      const QImage inner = whole.copy(hole).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(largest_difference(inner.convertToFormat(QImage::Format_ARGB32_Premultiplied), whole.copy(hole)), 0);
      QImage out(whole.size(), QImage::Format_ARGB32_Premultiplied);
      out.fill(Qt::transparent);
      QPainter painter(&out);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      const QPointF origin = one.front().target.topLeft();
      double covered = 0;
      for (const PatchPiece& p : pieces) {
        const QRectF target((p.target.x() - origin.x()) * dpr, (p.target.y() - origin.y()) * dpr,
                            p.target.width() * dpr, p.target.height() * dpr);
        covered += target.width() * target.height();
        painter.drawImage(target, p.opaque ? inner : whole, p.source);
      }
      painter.end();
      EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const PatchPiece& p) { return p.opaque; }), 1);
      EXPECT_DOUBLE_EQ(covered, double(whole.width()) * whole.height());  // no piece overlaps another
      EXPECT_EQ(largest_difference(out, whole), 0);
    }
  }
}

BoxPatch uncut_of(const BoxParams& params) {
  BoxPatch uncut;
  uncut.raster = params;
  return uncut;
}

// A panel's interior whose rows are each one colour is drawn as runs of flat rows: laid out
// again they are its pixels exactly; an interior that changes along its rows stays an image.
TEST(BoxPatch, InteriorRowsAreExactlyItsPixels) {
  const Palette& pal = graphite();
  struct Case {
    const char* name;
    BoxParams params;
    bool rows;
  } cases[] = {
      {"a vertical gradient", box(912, 784, 24, gradient(pal.panel_top, pal.panel_bottom, 180), pal.panel_shadow), true},
      {"a gradient upwards", box(600, 400, 12, gradient(pal.raised_top, pal.raised_bottom, 0), pal.popover_shadow), true},
      {"a solid fill", box(700, 300, 40, solid_fill(premultiplied(pal.panel_top)), pal.popover_shadow), true},
      {"a gradient across", box(280, 707, 10, gradient(pal.raised_top, pal.raised_bottom, 90), pal.small_raised_shadow),
       false},
  };
  for (const Case& c : cases) {
    for (float dpr : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpr));
      const BoxPatch patch = plan_patch(c.params, dpr);
      const QImage whole = expand_patch(patch, rasterize_box(prepare_box(patch.raster), dpr), dpr)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const QRect hole = opaque_interior(whole);
      ASSERT_FALSE(hole.isEmpty());
      const InteriorRows rows = uniform_rows(whole, hole);
      ASSERT_EQ(!rows.runs.empty(), c.rows);
      if (rows.runs.empty()) continue;
      // Most of the interior; the lights and shades along its sides are left out.
      EXPECT_TRUE(hole.contains(rows.area));
      EXPECT_EQ(rows.area.height(), hole.height());
      EXPECT_GT(rows.area.width(), hole.width() * 9 / 10);
      QImage laid(rows.area.size(), QImage::Format_ARGB32_Premultiplied);
      int next = 0;
      for (const ColorRun& r : rows.runs) {
        ASSERT_EQ(r.from, next) << "runs follow each other";
        ASSERT_GT(r.to, r.from);
        EXPECT_EQ(qAlpha(r.color), 255);
        for (int y = r.from; y < r.to; ++y)
          for (int x = 0; x < rows.area.width(); ++x) laid.setPixel(x, y, r.color);
        next = r.to;
      }
      ASSERT_EQ(next, rows.area.height());
      EXPECT_EQ(largest_difference(laid, whole.copy(rows.area)), 0);
      // A gradient's few levels make few runs, far fewer than rows.
      EXPECT_LT(rows.runs.size(), std::size_t(hole.height() / 4));
      EXPECT_TRUE(uniform_rows(whole, hole, int(rows.runs.size()) - 1).runs.empty()) << "more runs than allowed";
      // The bands around the rows and the rows are the whole image, none over another.
      const std::vector<PatchPiece> pieces = split_around(patch_pieces(uncut_of(c.params), whole.size(), dpr).front(), rows.area);
      double covered = 0;
      for (const PatchPiece& p : pieces) covered += p.source.width() * p.source.height();
      EXPECT_DOUBLE_EQ(covered, double(whole.width()) * whole.height());
    }
  }
}

TEST(BoxPatch, BoxesOfOneHeightShareOneImage) {
  const Palette& pal = bone();
  const auto fill = gradient(pal.raised_top, pal.raised_bottom, 180);
  const BoxPatch narrow = plan_patch(box(300, 68, 18, fill, pal.small_raised_shadow), 1);
  const BoxPatch wide = plan_patch(box(650, 68, 18, fill, pal.small_raised_shadow), 1);
  EXPECT_EQ(box_key(narrow.raster, 1), box_key(wide.raster, 1));
  EXPECT_NE(box_key(wide.raster, 1), box_key(plan_patch(box(650, 88, 18, fill, pal.small_raised_shadow), 1).raster, 1));
}

TEST(BoxPatch, FractionalRatiosAreNotCut) {
  const Palette& pal = bone();
  const BoxParams p = box(600, 60, 18, solid_fill(premultiplied(pal.button_top)), pal.button_shadow);
  const BoxPatch patch = plan_patch(p, 1.25f);
  EXPECT_EQ(patch.raster, p);
  EXPECT_EQ(patch_pieces(patch, QSize(10, 10), 1.25f).size(), 1u);
}

// A box on screen that grows long enough to be cut, and shrinks back, draws its whole face
// each time (the pieces change while the node is in the renderer's tree).
TEST(BoxPatch, BoxOnScreenGrowsAndShrinksAcrossTheCut) {
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 700; height: 200
    color: "white"
    ShadowBox { objectName: "box"; x: 20; y: 40; width: 30; height: 60; radius: 12; color: "#2060c0"
                shadows: "0 2px 6px rgba(0,0,0,0.3)" }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickItem* box = scene.item("box");
  ASSERT_TRUE(box);
  for (qreal width : {30.0, 600.0, 45.0, 640.0}) {
    SCOPED_TRACE(width);
    box->setWidth(width);
    const QImage img = scene.grab();
    // Inside the face at both ends and in the middle: the face colour.
    for (qreal at : {14.0, width / 2, width - 14}) {
      const QRgb p = img.pixel(int(20 + at), 70);
      EXPECT_NEAR(qRed(p), 0x20, 2);
      EXPECT_NEAR(qGreen(p), 0x60, 2);
      EXPECT_NEAR(qBlue(p), 0xc0, 2);
    }
    // Past the right end only the light shadow.
    EXPECT_GT(qRed(img.pixel(int(20 + width + 12), 70)), 200);
  }
}

// A panel-sized box is drawn from its whole image; as it changes size (and crosses between whole
// and pieces) each frame shows the box at its new size, never the image of the size before.
TEST(BoxPatch, LargeBoxOnScreenFollowsItsSize) {
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 900; height: 700
    color: "white"
    ShadowBox { objectName: "box"; x: 40; y: 40; width: 300; height: 300; radius: 12
                gradientFrom: "#2060c0"; gradientTo: "#c06020"
                shadows: "0 8px 30px rgba(0,0,0,0.3)" }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickItem* box = scene.item("box");
  ASSERT_TRUE(box);
  const QSizeF sizes[] = {{300, 300}, {700, 560}, {760, 600}, {200, 600}, {760, 300}, {300, 300}};
  for (const QSizeF& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    box->setSize(size);
    const QImage img = scene.grab().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // What the whole box paints, laid over the white window.
    BoxParams params = static_cast<ShadowBox*>(box)->params();
    const PreparedBox full = prepare_box(params);
    QImage expected(img.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.drawImage(QPointF(40 - full.margin_left, 40 - full.margin_top), rasterize_box(full, 1));
    p.end();
    EXPECT_LE(largest_difference(img, expected), 2);
  }
}

// A box with neither fill nor shadow paints nothing (a list row's face at rest); it paints again
// as soon as it has a colour, and stops again, each time on the node in the renderer's tree.
TEST(BoxPatch, BoxThatStopsPaintingAndStartsAgain) {
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 300; height: 200
    color: "white"
    ShadowBox { objectName: "box"; x: 20; y: 40; width: 200; height: 60; radius: 12; color: "transparent" }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickItem* box = scene.item("box");
  ASSERT_TRUE(box);
  struct Step {
    const char* color;
    const char* shadows;
    QRgb centre;
  };
  const Step steps[] = {{"transparent", "", 0xffffffff},
                        {"#2060c0", "", 0xff2060c0},
                        {"transparent", "", 0xffffffff},
                        {"#c02060", "0 2px 6px rgba(0,0,0,0.3)", 0xffc02060},
                        {"transparent", "", 0xffffffff}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.color);
    box->setProperty("color", QColor(step.color));
    box->setProperty("shadows", QString::fromLatin1(step.shadows));
    const QImage img = scene.grab();
    const QRgb p = img.pixel(120, 70);
    EXPECT_NEAR(qRed(p), qRed(step.centre), 2);
    EXPECT_NEAR(qGreen(p), qGreen(step.centre), 2);
    EXPECT_NEAR(qBlue(p), qBlue(step.centre), 2);
  }
}

// A hidden box (a closed dialog) is not rasterised until it shows, and then paints at once.
TEST(BoxPatch, HiddenBoxIsRasterisedWhenItShows) {
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 300; height: 200
    color: "white"
    Item {
        objectName: "dialog"
        visible: false
        anchors.fill: parent
        ShadowBox { x: 20; y: 40; width: 173; height: 61; radius: 9; color: "#3a7a1d"
                    shadows: "0 3px 7px rgba(0,0,0,0.25)" }
    }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  const std::size_t before = shared_raster_cache().size();
  QImage img = scene.grab();
  EXPECT_EQ(shared_raster_cache().size(), before);
  EXPECT_EQ(img.pixel(100, 70), 0xffffffffu);

  scene.item("dialog")->setVisible(true);
  img = scene.grab();
  EXPECT_EQ(shared_raster_cache().size(), before + 1);
  const QRgb p = img.pixel(100, 70);
  EXPECT_NEAR(qRed(p), 0x3a, 2);
  EXPECT_NEAR(qGreen(p), 0x7a, 2);
  EXPECT_NEAR(qBlue(p), 0x1d, 2);
}

// A panel-sized box shown for the first time is expanded on the jobs while the rest of the window
// is made; what it paints is what the same box expanded at its paint paints, also when its size
// or its look changes after the expansion began.
TEST(BoxPatch, BoxExpandedAheadPaintsWhatItsPaintWouldExpand) {
  const QByteArray qml = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 900; height: 700
    color: "white"
    Loader {
        objectName: "loader"
        active: false
        sourceComponent: ShadowBox {
            objectName: "box"; x: 40; y: 40; width: 700; height: 560; radius: 24
            gradientFrom: "#2060c0"; gradientTo: "#c06020"
            shadows: "0 8px 30px rgba(0,0,0,0.3)"
        }
    }
}
)QML";
  struct Case {
    const char* name;
    std::function<void(QQuickItem&)> after_made;
    bool ahead;  // the paint takes the image expanded ahead
  };
  const Case cases[] = {
      {"its size at creation", [](QQuickItem&) {}, true},
      {"resized before its first paint", [](QQuickItem& b) { b.setSize({760, 600}); }, true},
      {"its look changed before its first paint", [](QQuickItem& b) { b.setProperty("gradientTo", QColor("#20c060")); },
       false},
  };
  jobs::Jobs jobs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage drawn[2];
    for (const bool with_jobs : {true, false}) {
      testing::QmlScene scene(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")), nullptr, [&](QQmlEngine& engine) {
        if (with_jobs) provide_jobs(engine, jobs);
      });
      ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
      scene.item("loader")->setProperty("active", true);
      auto* box = static_cast<ShadowBox*>(scene.item("box"));
      ASSERT_TRUE(box);
      c.after_made(*box);
      // The expansion has begun by the paint (else the paint takes it over: covered by the case
      // of a changed look).
      jobs.wait_idle();
      drawn[with_jobs ? 0 : 1] = scene.grab().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      EXPECT_EQ(box->drew_expanded_ahead(), with_jobs && c.ahead);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
  }
}

}  // namespace
}  // namespace qc::metal
