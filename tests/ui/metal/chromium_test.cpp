// The shadow box against Chromium: the same boxes with the same box-shadow texts, once as
// CSS in headless Chromium and once as ShadowBox items; the pixels must stay close.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGRendererInterface>
#include "qml_scene.h"
#include "ui/metal/render_path.h"
#include "ui/metal/shadow_box.h"
#include "ui/metal/theme.h"
#include "ui/themes/palette.h"
#include "ui/themes/theme_list.h"

namespace qc::metal {
namespace {

struct Box {
  int x, y, w, h, r;
  QString top, bottom;  // "#rrggbb"
  QString shadow;       // box-shadow text
};

struct Half {
  QString background;
  std::vector<Box> boxes;
};

// Graphite on the left half, Bone on the right; palette shadow lists plus a few harsher ones.
std::vector<Half> comparison_scene() {
  const QString g_button =
      "inset 0 0 4px 1px #ffffff0d, inset 1px 2px 2px -1px #ffffff1a, 0 0 0 .5px #0009, 0 1px 2px #0000004d, 0 4px 9px "
      "-3px #0000004d";
  const QString g_primary =
      "inset 0 0 4px 1px #ffffffb3, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0009, 0 1px 2px #00000059, 0 5px 12px "
      "-4px #00000073";
  const QString g_popover =
      "inset 0 0 6px 2px #ffffff0e, inset 1.5px 2.5px 3px -1px #ffffff1a, inset -1px -3px 5px -2px #00000059, 0 0 0 "
      ".5px #00000073, 0 1px 2px #00000038, 0 8px 18px -6px #0003, 0 26px 50px -16px #00000057, 0 52px 96px -36px "
      "#0000004d";
  const QString g_well = "inset 1px 2px 5px -1px #0009, inset 0 0 0 .5px #0000008c, 0 .5px 0 #ffffff12";
  const QString g_pressed =
      "inset 0 2px 5px -1px #000000a6, inset 0 0 0 .5px #00000080, inset 0 -2px 3px -2px #ffffff0d";
  const QString b_button =
      "inset 0 0 4px 1px #ffffffe6, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0000000f, 0 1px 2px #0000000f, 0 4px 9px "
      "-3px #00000014";
  const QString b_popover =
      "inset 0 0 6px 2px #ffffffbf, inset 2px 3px 3px -1px #fffffff2, inset -1px -3px 5px -2px #6e645012, 0 0 0 .5px "
      "#1816100b, 0 1px 2px #1816100d, 0 8px 18px -6px #18161014, 0 26px 50px -16px #18161021, 0 52px 96px -36px "
      "#18161021";
  const QString b_primary =
      "inset 0 0 5px 1px #ffffff12, inset 1px 2px 2px -1px #ffffff2e, 0 0 0 .5px #00000080, 0 1px 2px #00000026, 0 5px "
      "12px -4px #00000038";
  const QString danger =
      "inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px #78140a4d, 0 1px 2px #6e0a0024, 0 5px "
      "12px -4px #aa1e143d";
  return {
      {"#19191b",
       {{40, 40, 120, 32, 16, "#313134", "#28282b", g_button},
        {200, 40, 120, 32, 16, "#f4f3f0", "#e4e3df", g_primary},
        {40, 110, 120, 32, 16, "#18181a", "#1c1c1e", g_pressed},
        {200, 110, 120, 26, 13, "#141415", "#18181a", g_well},
        {60, 200, 240, 150, 14, "#222225", "#222225", g_popover},
        {40, 420, 90, 90, 45, "#e6594e", "#d0433a", danger},
        {170, 420, 140, 70, 0, "#2c2c2f", "#252527", "0 10px 30px 5px #000000cc, inset 0 0 12px 4px #ff3030aa"},
        {60, 560, 240, 60, 8, "#2c2c2f", "#252527", "8px -6px 0 2px #3e9bfa, -10px 10px 4px #ed6ba2"}}},
      {"#f3f3f1",
       {{40, 40, 120, 32, 16, "#ffffff", "#f4f3f0", b_button},
        {200, 40, 120, 32, 16, "#38383c", "#252528", b_primary},
        {60, 200, 240, 150, 14, "#fbfaf8", "#fbfaf8", b_popover},
        {40, 420, 90, 90, 45, "#e6594e", "#d0433a", danger},
        {170, 420, 140, 70, 20, "#fcfbf9", "#f6f5f2", "0 16px 40px -8px #18161080, inset 0 2px 6px -1px #3c372840"},
        {60, 560, 240, 60, 30, "#fcfbf9", "#f6f5f2", "0 0 0 6px #108a8b55, 0 0 24px 2px #d0560e"}}},
  };
}

constexpr int kHalfWidth = 360, kHeight = 680;

QString html_of(const std::vector<Half>& halves) {
  QString html =
      "<!doctype html><html><head><style>html,body{margin:0;padding:0;overflow:hidden}"
      "div{position:absolute;box-sizing:border-box}</style></head><body>";
  for (std::size_t i = 0; i < halves.size(); ++i) {
    const int ox = int(i) * kHalfWidth;
    html += QString("<div style='left:%1px;top:0;width:%2px;height:%3px;background:%4'></div>")
                .arg(ox)
                .arg(kHalfWidth)
                .arg(kHeight)
                .arg(halves[i].background);
    for (const Box& b : halves[i].boxes)
      html += QString(
                  "<div style='left:%1px;top:%2px;width:%3px;height:%4px;border-radius:%5px;"
                  "background:linear-gradient(180deg,%6,%7);box-shadow:%8'></div>")
                  .arg(ox + b.x)
                  .arg(b.y)
                  .arg(b.w)
                  .arg(b.h)
                  .arg(b.r)
                  .arg(b.top, b.bottom, b.shadow);
  }
  return html + "</body></html>";
}

QByteArray qml_of(const std::vector<Half>& halves) {
  QString qml = QString(
                    "import QtQuick\nimport QtQuick.Window\nimport Quorline.Metal\n"
                    "Window { width: %1; height: %2; color: 'black'\n")
                    .arg(kHalfWidth * int(halves.size()))
                    .arg(kHeight);
  for (std::size_t i = 0; i < halves.size(); ++i) {
    const int ox = int(i) * kHalfWidth;
    qml += QString("Rectangle { x: %1; y: 0; width: %2; height: %3; color: '%4' }\n")
               .arg(ox)
               .arg(kHalfWidth)
               .arg(kHeight)
               .arg(halves[i].background);
    for (const Box& b : halves[i].boxes)
      qml += QString(
                 "ShadowBox { x: %1; y: %2; width: %3; height: %4; radius: %5; gradientFrom: '%6';"
                 " gradientTo: '%7'; shadows: \"%8\" }\n")
                 .arg(ox + b.x)
                 .arg(b.y)
                 .arg(b.w)
                 .arg(b.h)
                 .arg(b.r)
                 .arg(b.top, b.bottom, b.shadow);
  }
  return (qml + "}\n").toUtf8();
}

QImage chromium_render(const QString& html, int width, int height, const QString& dir) {
  const QString chromium = QStandardPaths::findExecutable("chromium");
  if (chromium.isEmpty()) return {};
  const QString page = dir + "/boxes.html", shot = dir + "/chromium.png";
  QFile f(page);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(html.toUtf8());
  f.close();
  QProcess p;
  p.start(chromium,
          {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--hide-scrollbars",
           "--force-device-scale-factor=1", "--user-data-dir=" + dir + "/profile", "--screenshot=" + shot,
           QString("--window-size=%1,%2").arg(width).arg(height), QUrl::fromLocalFile(page).toString()});
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

struct Diff {
  double mean = 0;      // over every pixel, per channel, 0..255
  double mean_lit = 0;  // over pixels where either image differs from the plain background
  double p999 = 0;      // 99.9th percentile of the per-pixel largest channel difference
  int max = 0;
};

Diff compare(const QImage& a, const QImage& b, const QImage& plain) {
  Diff d;
  std::vector<int> worst;
  double sum = 0, lit_sum = 0;
  long lit = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y), bg = plain.pixel(x, y);
      int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q)), db = std::abs(qBlue(p) - qBlue(q));
      int m = std::max({dr, dg, db});
      worst.push_back(m);
      sum += (dr + dg + db) / 3.0;
      if (p != bg || q != bg) {
        lit_sum += (dr + dg + db) / 3.0;
        ++lit;
      }
      d.max = std::max(d.max, m);
    }
  }
  d.mean = sum / worst.size();
  d.mean_lit = lit ? lit_sum / lit : 0;
  std::sort(worst.begin(), worst.end());
  d.p999 = worst[std::size_t(worst.size() * 0.999)];
  return d;
}

QImage plain_of(const std::vector<Half>& halves, int width) {
  QImage plain(width, kHeight, QImage::Format_RGB32);
  for (std::size_t i = 0; i < halves.size(); ++i)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kHalfWidth; ++x)
        plain.setPixel(int(i) * kHalfWidth + x, y, QColor(halves[i].background).rgb());
  return plain;
}

QString gallery_dir() {
  const QString out = qEnvironmentVariable("QC_BUILD_DIR", QDir::currentPath()) + "/metal-gallery";
  QDir().mkpath(out);
  return out;
}

void report(const char* what, const Diff& d) {
  std::printf("%s: mean %.3f, mean over painted pixels %.3f, 99.9%% %.0f, max %d (of 255)\n", what, d.mean, d.mean_lit,
              d.p999, d.max);
}

void expect_close_to_chromium(const Diff& d) {
  EXPECT_LT(d.mean, 0.6);
  EXPECT_LT(d.mean_lit, 1.5);
  EXPECT_LE(d.p999, 16);
}

struct Rendered {
  QImage image;
  bool gpu = false;
};

Rendered render_ours(const std::vector<Half>& halves, bool force_raster) {
  ShadowBox::set_path(force_raster ? ShadowPath::raster : ShadowPath::shader);
  testing::QmlScene scene(qml_of(halves));
  ShadowBox::set_path(ShadowPath::automatic);
  if (!scene.ok()) {
    ADD_FAILURE() << scene.error().toStdString();
    return {};
  }
  const bool gpu = scene.window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
  return {scene.grab().convertToFormat(QImage::Format_RGB32), gpu};
}

// On the offscreen platform this is the software scene graph and the CPU rasteriser.
TEST(ShadowBoxVsChromium, SameBoxShadowTextsGiveClosePixels) {
  if (qEnvironmentVariableIsSet("QC_METAL_GPU_CHILD")) GTEST_SKIP() << "run by the parent only";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto halves = comparison_scene();
  const int width = kHalfWidth * int(halves.size());
  QImage chrome = chromium_render(html_of(halves), width, kHeight, dir.path());
  if (chrome.isNull()) GTEST_SKIP() << "headless Chromium gave no screenshot";
  ASSERT_EQ(chrome.size(), QSize(width, kHeight));
  const Rendered ours = render_ours(halves, false);
  ASSERT_EQ(ours.image.size(), chrome.size());
  chrome.save(gallery_dir() + "/shadow-chromium.png");
  ours.image.save(gallery_dir() + "/shadow-cpu.png");
  const Diff d = compare(ours.image, chrome, plain_of(halves, width));
  report(ours.gpu ? "shader vs chromium" : "cpu raster vs chromium", d);
  expect_close_to_chromium(d);
}

// The shader path needs an RHI backend: the parent starts its own Xvfb and runs this test
// again in a child on the xcb platform (OpenGL on Mesa's llvmpipe).
TEST(ShadowBoxShader, MatchesTheCpuPathAndChromium) {
  if (!qEnvironmentVariableIsSet("QC_METAL_GPU_CHILD")) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb not installed";
    QProcess server;
    QString display;
    for (int attempt = 0; attempt < 5 && display.isEmpty(); ++attempt) {
      const QString candidate = QString(":%1").arg(200 + (QCoreApplication::applicationPid() + attempt * 37) % 700);
      server.start(xvfb, {candidate, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
      if (server.waitForStarted(5000) && !server.waitForFinished(800)) display = candidate;
    }
    if (display.isEmpty()) GTEST_SKIP() << "Xvfb did not start";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QC_METAL_GPU_CHILD", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.remove("QT_QUICK_BACKEND");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ShadowBoxShader.*"});
    const bool finished = child.waitForFinished(120000);
    if (!finished) child.kill();
    child.waitForFinished();
    server.terminate();
    if (!server.waitForFinished(3000)) server.kill();
    const QString output = QString::fromUtf8(child.readAll());
    for (const QString& line : output.split('\n'))
      if (line.contains(" vs ")) std::printf("%s\n", qPrintable(line));
    ASSERT_TRUE(finished);
    if (output.contains("[  SKIPPED ]") || output.contains("could not connect to display") ||
        output.contains("no Qt platform plugin could be initialized"))
      GTEST_SKIP() << "no RHI backend under Xvfb:\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    return;
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto halves = comparison_scene();
  const int width = kHalfWidth * int(halves.size());
  const Rendered gpu = render_ours(halves, false);
  if (!gpu.gpu) GTEST_SKIP() << "the scene graph fell back to software";
  const Rendered cpu = render_ours(halves, true);
  ASSERT_EQ(gpu.image.size(), QSize(width, kHeight));
  ASSERT_EQ(cpu.image.size(), gpu.image.size());
  gpu.image.save(gallery_dir() + "/shadow-shader.png");
  const Diff paths = compare(gpu.image, cpu.image, plain_of(halves, width));
  report("shader vs cpu raster", paths);
  EXPECT_LT(paths.mean, 0.05);
  EXPECT_LE(paths.max, 4);
  QImage chrome = chromium_render(html_of(halves), width, kHeight, dir.path());
  if (chrome.isNull()) GTEST_SKIP() << "headless Chromium gave no screenshot";
  const Diff d = compare(gpu.image, chrome, plain_of(halves, width));
  report("shader vs chromium", d);
  expect_close_to_chromium(d);
}

// Run in the child of the test above, on Xvfb's OpenGL: a software driver, where the shader
// would cost a frame its whole area in CPU work.
TEST(ShadowBoxShader, SoftwareDriverGetsTheRasterImage) {
  if (!qEnvironmentVariableIsSet("QC_METAL_GPU_CHILD")) GTEST_SKIP() << "run in the Xvfb child of the shader test";
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  ASSERT_TRUE(context.create());
  ASSERT_TRUE(context.makeCurrent(&surface));
  const std::string renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  context.doneCurrent();
  ASSERT_TRUE(software_gl_renderer(renderer)) << renderer;
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 200; height: 120
    ShadowBox { objectName: "box"; x: 40; y: 30; width: 120; height: 40; radius: 12; color: "#313134"
                shadows: "0 1px 2px #0000004d, 0 4px 9px -3px #0000004d" }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  ASSERT_NE(scene.window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
  (void)scene.grab();
  auto* box = qobject_cast<ShadowBox*>(scene.item("box"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->drew_raster()) << renderer;
}

// GL_RENDERER texts of real drivers: only the CPU rasterisers get the raster image.
TEST(ShadowPathChoice, SoftwareRenderersByName) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"virgl (LLVMPIPE (LLVM 15.0.6, 256 bits))", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(software_gl_renderer(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace qc::metal
