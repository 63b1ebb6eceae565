#include "assets/icon_image.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "assets/icon_assets.h"

namespace {

struct Coverage {
  int opaque = 0;       // fully covered pixels
  int transparent = 0;  // untouched pixels
  int off_tint = 0;     // pixels of any other colour than the tint
};

Coverage coverage(const QImage& image, QColor tint) {
  Coverage c;
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (p.alpha() == 0) {
        ++c.transparent;
        continue;
      }
      if (p.alpha() == 255) ++c.opaque;
      // Edge pixels are partly covered; their colour must still be the tint's.
      if (p.alpha() > 64 && (std::abs(p.red() - tint.red()) > 8 || std::abs(p.green() - tint.green()) > 8 ||
                             std::abs(p.blue() - tint.blue()) > 8)) {
        ++c.off_tint;
      }
    }
  }
  return c;
}

TEST(IconImage, RendersTheOutlineInTheTintOnTransparency) {
  const auto svg = qc::icon_assets().load(u"icons/square.svg");
  ASSERT_TRUE(svg.has_data());
  const QImage img = qc::render_icon(svg.bytes, QSize(48, 48), QColor(255, 0, 0));
  ASSERT_EQ(img.size(), QSize(48, 48));
  // The square's outline runs at x = 3..21 of 24 with width 2: the corner and middle stay clear.
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(img.pixelColor(24, 24).alpha(), 0);
  EXPECT_EQ(img.pixelColor(24, 6), QColor(255, 0, 0));  // on the top edge (y = 3 in the view box)
  const Coverage c = coverage(img, QColor(255, 0, 0));
  EXPECT_GT(c.opaque, 100);
  EXPECT_GT(c.transparent, 1000);
  EXPECT_EQ(c.off_tint, 0);
}

TEST(IconImage, FilledMarksTakeTheTintToo) {
  const auto svg = qc::icon_assets().load(u"icons/brands/gitlab.svg");
  ASSERT_TRUE(svg.has_data());
  const QImage img = qc::render_icon(svg.bytes, QSize(32, 32), QColor(0, 200, 100));
  const Coverage c = coverage(img, QColor(0, 200, 100));
  EXPECT_GT(c.opaque, 50);
  EXPECT_EQ(c.off_tint, 0);
}

TEST(IconImage, BrokenSvgOrEmptySizeGivesNoImage) {
  EXPECT_TRUE(qc::render_icon("not svg", QSize(16, 16), Qt::red).isNull());
  EXPECT_TRUE(qc::render_icon(qc::icon_assets().load(u"icons/x.svg").bytes, QSize(0, 16), Qt::red).isNull());
}

TEST(IconImage, ProviderReadsPathColourAndSize) {
  qc::IconImageProvider provider(qc::icon_assets());
  QSize size;
  const QImage img = provider.requestImage("icons/square.svg?color=%230000ff", &size, QSize(32, 32));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(size, QSize(32, 32));
  EXPECT_EQ(img.size(), QSize(32, 32));
  const Coverage c = coverage(img, QColor(0, 0, 255));
  EXPECT_GT(c.opaque, 50);
  EXPECT_EQ(c.off_tint, 0);

  const QImage plain = provider.requestImage("icons/x.svg", &size, QSize());
  EXPECT_EQ(plain.size(), QSize(24, 24));  // default size, black
  EXPECT_EQ(coverage(plain, Qt::black).off_tint, 0);

  EXPECT_TRUE(provider.requestImage("icons/no-such-icon.svg?color=red", &size, QSize(16, 16)).isNull());
}

TEST(IconImage, QmlIconItemDrawsThroughTheProvider) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  qc::install_icon_provider(engine);
  QQmlComponent component(&engine);
  component.setData(R"(import QtQuick
import Quorline.Assets
Icon { name: "square"; color: "#00ff00"; size: 48 })",
                    QUrl());
  std::unique_ptr<QObject> object(component.create());
  ASSERT_TRUE(object) << component.errorString().toStdString();
  auto* item = qobject_cast<QQuickItem*>(object.get());
  ASSERT_NE(item, nullptr);

  QQuickWindow window;
  window.setColor(Qt::white);
  window.resize(64, 64);
  item->setParentItem(window.contentItem());
  window.show();
  const QImage shot = window.grabWindow();
  ASSERT_FALSE(shot.isNull());
  const qreal dpr = qreal(shot.width()) / window.width();                      // the grab's own ratio isn't always set
  EXPECT_EQ(shot.pixelColor(int(24 * dpr), int(6 * dpr)), QColor(0, 255, 0));  // top edge of the square
  EXPECT_EQ(shot.pixelColor(int(24 * dpr), int(24 * dpr)), QColor(Qt::white));
  window.hide();
  item->setParentItem(nullptr);
}

// Icons drawn ahead are handed out once each, for their exact request only; the provider records
// what it is asked and what it handed out, each request once, until the recording ends.
TEST(IconImage, TheProviderTakesIconsDrawnAheadAndRecordsItsRequests) {
  auto ahead = std::make_shared<qc::IconsAhead>();
  qc::IconImageProvider provider(qc::icon_assets(), ahead);
  const qc::IconRequest blue{"icons/square.svg?color=%230000ff", QSize(32, 32)};
  QImage marker(32, 32, QImage::Format_ARGB32_Premultiplied);
  marker.fill(Qt::magenta);  // not what the provider would draw: shows where the image came from
  ahead->put(blue, marker);
  ahead->start_recording();

  QSize size;
  EXPECT_EQ(provider.requestImage("icons/square.svg?color=%230000ff", &size, QSize(16, 16)).pixelColor(0, 0).alpha(), 0)
      << "another size is drawn";
  EXPECT_EQ(provider.requestImage(blue.id, &size, blue.size), marker);
  EXPECT_EQ(size, blue.size);
  const QImage again = provider.requestImage(blue.id, &size, blue.size);
  EXPECT_NE(again, marker) << "taken once";
  EXPECT_EQ(again, qc::draw_icon_request(qc::icon_assets(), blue)) << "then drawn as always";
  provider.requestImage("icons/x.svg", &size, QSize());

  ahead->put({"icons/x.svg", QSize(24, 24)}, marker);
  const std::vector<qc::HandedIcon> heard = ahead->finish();
  std::vector<qc::IconRequest> requests;
  for (const qc::HandedIcon& icon : heard) requests.push_back(icon.request);
  const std::vector<qc::IconRequest> expected = {
      {"icons/square.svg?color=%230000ff", QSize(16, 16)}, blue, {"icons/x.svg", QSize(24, 24)}};
  EXPECT_EQ(requests, expected);
  ASSERT_EQ(heard.size(), expected.size());
  EXPECT_EQ(heard[1].image, marker) << "each with what it was handed the first time";
  EXPECT_EQ(heard[2].image, qc::draw_icon_request(qc::icon_assets(), expected[2]));
  EXPECT_FALSE(ahead->take({"icons/x.svg", QSize(24, 24)})) << "what was never asked for is dropped";
  provider.requestImage("icons/pin.svg", &size, QSize());
  EXPECT_TRUE(ahead->finish().empty()) << "no longer recording";
}

}  // namespace
