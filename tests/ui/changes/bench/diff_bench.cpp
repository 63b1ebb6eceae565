// bench_diff: a turn's diff of 100,000 lines (100 files of 1,000 added lines, git's output in
// hand) in the diff view beside a plain Qt Quick ListView holding the same lines as plain text,
// in the same run on the software renderer: the first frame after the diff is handed over, and
// the frame times while scrolling.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "git/diff.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "store/settings.h"
#include "text/text_cut.h"
#include "ui/changes/diff_rows.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/metal/theme.h"
#include "ui/themes/palette.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ChangesPlugin)

namespace {

using namespace qc;

constexpr int kFiles = 100;
constexpr int kLinesPerFile = 1000;

std::string diff_output() {
  std::string out;
  for (int f = 0; f < kFiles; ++f) {
    const std::string name = "src/module" + std::to_string(f) + "/file.cpp";
    out += "diff --git a/" + name + " b/" + name + "\nnew file mode 100644\n--- /dev/null\n+++ b/" + name +
           "\n@@ -0,0 +1," + std::to_string(kLinesPerFile) + " @@\n";
    for (int l = 0; l < kLinesPerFile; ++l)
      out += "+  int value_" + std::to_string(l) + " = compute(" + std::to_string(f) + ", " + std::to_string(l) + ");\n";
  }
  return out;
}

struct Window {
  QQmlEngine engine;
  std::unique_ptr<QObject> root;
  QQuickWindow* window = nullptr;
  std::vector<double> frames;
  QElapsedTimer clock;
  qint64 last = 0;

  Window(const QByteArray& qml, metal::ThemeState& theme) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    metal::provide_theme(engine, theme);
    install_icon_provider(engine);
    QQmlComponent c(&engine);
    c.setData(qml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    root.reset(c.create());
    if (!root) std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
    window = qobject_cast<QQuickWindow*>(root.get());
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    clock.start();
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
      const qint64 now = clock.nsecsElapsed();
      if (last) frames.push_back((now - last) / 1e6);
      last = now;
    });
  }
  QQuickItem* find(const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
  template <class T>
  T* object(const char* name) { return root->findChild<T*>(QString::fromLatin1(name)); }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool show_phases = false;

// From handing the diff over to the first frame that shows rows (with --phases: when the frame's
// rows were made, i.e. its synchronising began, when its rendering began and when it was swapped).
double first_paint(Window& w, QQuickItem* list, const char* label, const std::function<void()>& hand_over) {
  QElapsedTimer t;
  t.start();
  hand_over();
  const double h_ms = t.nsecsElapsed() / 1e6;
  double sync_ms = 0, render_ms = 0;
  auto c1 = QObject::connect(w.window, &QQuickWindow::beforeSynchronizing, [&] {
    if (!sync_ms) sync_ms = t.nsecsElapsed() / 1e6;
  });
  auto c2 = QObject::connect(w.window, &QQuickWindow::beforeRendering, [&] {
    if (!render_ms) render_ms = t.nsecsElapsed() / 1e6;
  });
  bool swapped = false;
  auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, [&] { swapped = list->property("count").toInt() > 0; });
  while (!swapped && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
  QObject::disconnect(c1);
  QObject::disconnect(c2);
  if (show_phases)
    std::printf("  %-14s handed over at %.1f ms, rows made by %.1f, rendering from %.1f, swapped at %.1f\n", label, h_ms,
                sync_ms, render_ms, t.nsecsElapsed() / 1e6);
  return t.nsecsElapsed() / 1e6;
}

// Each step moves the list and waits for the frame that shows it: the time from the move to that
// frame's swap is what one frame costs (a 60 fps scroll needs it under 16.7 ms).
double scroll(Window& w, QQuickItem* list) {
  std::vector<double> costs;
  const double h = list->property("contentHeight").toDouble();
  for (int k = 0; k < 240; ++k) {
    bool swapped = false;
    auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer t;
    t.start();
    list->setProperty("contentY", std::fmod(k * 97.0, std::max(1.0, h - 800)));
    w.window->update();
    while (!swapped && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    costs.push_back(t.nsecsElapsed() / 1e6);
    QObject::disconnect(c);
    QTest::qWait(4);
  }
  return median(costs);
}

const char* renderer_name(QQuickWindow* window) {
  switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return "software";
    case QSGRendererInterface::OpenGL: return "OpenGL";
    default: return "other";
  }
}

struct Figures {
  double hand_over = 0, paint = 0, scroll = 0;
  std::string renderer;
};

}  // namespace

// bench_diff [--rounds N] [--only diff|plain] [--no-scroll] [--phases]: N measured rounds (7 by default) after
// a warm-up round, the two sides taking turns to go first; medians are reported. --only runs one
// side (for a profiler), --phases prints where each first frame's time went.
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The renderer the program picks where OpenGL could only be a software rasteriser; a backend
  // asked for in the environment is kept, for both sides alike.
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
    qputenv("QT_QUICK_BACKEND", "software");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  int rounds = 7;
  std::string only;
  bool scrolling = true;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--no-scroll") == 0) scrolling = false;
    else if (std::strcmp(argv[i], "--phases") == 0) show_phases = true;
  install_builtin_fonts();
  metal::ThemeState theme;
  const std::string output = diff_output();
  // The program's jobs, which spread a large diff's parsing as the application's do.
  jobs::Jobs jobs;
  std::printf("diff: %d files, %d lines, %zu bytes of git output\n", kFiles, kFiles * kLinesPerFile, output.size());
  if (show_phases) {
    std::vector<double> parse_ms, rows_ms;
    for (int k = 0; k < 5; ++k) {
      QElapsedTimer t;
      t.start();
      auto files = git::parse_diff(output, false, &jobs);
      parse_ms.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      auto rows = transcript::diff_rows(files, {}, false);
      rows_ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("of the handing over: parsing %.1f ms, laying out the rows %.1f ms (medians of 5)\n", median(parse_ms),
                median(rows_ms));
  }

  // The diff view, from the diff handed over to its first frame with rows, then scrolling.
  auto diff_view = [&] {
    auto session = test::idle_session();
    session->turn_changes.push_back({1, TurnChanges{"base", "head", {}}});
    for (int f = 0; f < kFiles; ++f)
      session->turn_changes.back().second.files.push_back(
          {"src/module" + std::to_string(f) + "/file.cpp", kLinesPerFile, 0});
    // The thread's diff panel, made as its chat pane makes it; it outlives the window.
    transcript::TurnDiffPanel diff_panel;
    transcript::TurnDiffPanel* panel = &diff_panel;
    Window d(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Changes
Window {
    id: root
    width: 900; height: 800
    property TurnDiffPanel panel: null
    Binding { target: root.panel; property: "palette"; value: ActivePalette; when: root.panel !== null }
    DiffView { anchors.fill: parent; panel: root.panel }
}
)QML", theme);
    d.root->setProperty("panel", QVariant::fromValue(static_cast<QObject*>(panel)));
    Settings settings;
    settings.diff_collapsed = false;
    settings.hide_whitespace = false;
    panel->set_settings_reader([settings] { return settings; });
    panel->save_side_by_side = [](bool) {};
    // git's output in hand: the view parses it as it would git's.
    panel->set_diff_reader([&output, &jobs](const std::string&, const std::string&, const std::string&,
                                     const std::optional<std::string>&, bool hide) -> Result<std::vector<git::DiffFile>> {
      return git::parse_diff(output, hide, &jobs);
    });
    panel->set_session(session.get());
    QQuickItem* list = d.find("diff-scroll");
    Figures f;
    f.renderer = renderer_name(d.window);
    f.paint = first_paint(d, list, "diff view", [&] {
      QElapsedTimer t;
      t.start();
      panel->open_diff(1, std::nullopt);
      f.hand_over = t.nsecsElapsed() / 1e6;
    });
    if (scrolling) f.scroll = scroll(d, list);
    return f;
  };
  // The same lines as plain text in a plain list, from the same output in hand.
  auto plain_list = [&] {
    Window p(R"QML(
import QtQuick
import QtQuick.Window
Window {
    id: win
    width: 900; height: 800
    property var rows: null
    ListView { objectName: "plain"; anchors.fill: parent; model: win.rows; reuseItems: true
        delegate: Text { required property string display; width: ListView.view.width; height: 18; text: display;
                         textFormat: Text.PlainText; font.family: "Geist Mono"; font.pixelSize: 12 } }
}
)QML", theme);
    QStringListModel plain_model;
    QQuickItem* plain = p.find("plain");
    Figures f;
    f.renderer = renderer_name(p.window);
    f.paint = first_paint(p, plain, "plain ListView", [&] {
      QElapsedTimer t;
      t.start();
      QStringList lines;
      for (auto line : text::split_lines(output)) lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
      plain_model.setStringList(lines);
      p.root->setProperty("rows", QVariant::fromValue<QObject*>(&plain_model));
      f.hand_over = t.nsecsElapsed() / 1e6;
    });
    if (scrolling) f.scroll = scroll(p, plain);
    return f;
  };

  // A first round warms the fonts' glyphs and the QML types for both; the others are measured.
  std::vector<Figures> ours, theirs;
  for (int r = 0; r <= rounds; ++r) {
    const bool ours_first = r % 2 == 0;
    std::optional<Figures> a, b;
    if (only != "plain" && ours_first) a = diff_view();
    if (only != "diff") b = plain_list();
    if (only != "plain" && !ours_first) a = diff_view();
    if (r == 0) continue;
    if (a) ours.push_back(*a);
    if (b) theirs.push_back(*b);
    std::printf("round %d (%s first): diff view %.1f ms (%.1f ms handing over), scroll %.2f ms; plain ListView %.1f ms "
                "(%.1f ms handing over), scroll %.2f ms\n",
                r, ours_first ? "diff view" : "plain list", a ? a->paint : 0, a ? a->hand_over : 0, a ? a->scroll : 0,
                b ? b->paint : 0, b ? b->hand_over : 0, b ? b->scroll : 0);
  }
  auto med = [](const std::vector<Figures>& v, double Figures::*field) {
    std::vector<double> x;
    for (const auto& f : v) x.push_back(f.*field);
    return median(x);
  };
  const std::string our_renderer = ours.empty() ? "-" : ours.front().renderer;
  const std::string their_renderer = theirs.empty() ? "-" : theirs.front().renderer;
  std::printf("renderer: diff view %s, plain ListView %s\n", our_renderer.c_str(), their_renderer.c_str());
  std::printf("medians of %d rounds:\n", rounds);
  if (!ours.empty())
    std::printf("  %-16s first frame %.1f ms (%.1f ms handing over), scroll frame cost %.2f ms\n", "diff view",
                med(ours, &Figures::paint), med(ours, &Figures::hand_over), med(ours, &Figures::scroll));
  if (!theirs.empty())
    std::printf("  %-16s first frame %.1f ms (%.1f ms handing over), scroll frame cost %.2f ms\n", "plain ListView",
                med(theirs, &Figures::paint), med(theirs, &Figures::hand_over), med(theirs, &Figures::scroll));
  if (ours.empty() || theirs.empty()) return 0;
  if (our_renderer != their_renderer) {
    std::printf("the two sides drew with different renderers: no ratio\n");
    return 1;
  }
  // The ratio of each round's pair, then their median.
  std::vector<double> paint_ratios, scroll_ratios;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    paint_ratios.push_back(ours[i].paint / theirs[i].paint);
    if (scrolling) scroll_ratios.push_back(ours[i].scroll / theirs[i].scroll);
  }
  const double scroll_ms = med(ours, &Figures::scroll);
  if (!scrolling) {
    std::printf("ratio to the plain list (median of the rounds' ratios): first frame %.2f (goal 1.0, and under 100 ms)\n",
                median(paint_ratios));
    return 0;
  }
  std::printf("ratios to the plain list (median of the rounds' ratios): first frame %.2f (goal 1.0, and under 100 ms), "
              "scroll frame %.2f (goal 1.25, and 60 fps: %.0f fps)\n",
              median(paint_ratios), median(scroll_ratios), scroll_ms > 0 ? 1000.0 / scroll_ms : 0.0);
  return 0;
}
