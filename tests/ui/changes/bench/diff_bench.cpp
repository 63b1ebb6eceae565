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

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "git/diff.h"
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
double p95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 95 / 100];
}

// From handing the diff over to the first frame that shows rows.
double first_paint(Window& w, QQuickItem* list, const std::function<void()>& hand_over) {
  QElapsedTimer t;
  t.start();
  hand_over();
  bool swapped = false;
  auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, [&] { swapped = list->property("count").toInt() > 0; });
  while (!swapped && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
  return t.nsecsElapsed() / 1e6;
}

// Each step moves the list and waits for the frame that shows it: the time from the move to that
// frame's swap is what one frame costs (a 60 fps scroll needs it under 16.7 ms).
double scroll(Window& w, QQuickItem* list, const char* label) {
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
  std::printf("%-16s scroll frame cost: median %.2f ms, p95 %.2f ms (%zu frames)\n", label, median(costs), p95(costs),
              costs.size());
  return median(costs);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  qputenv("QT_QUICK_BACKEND", "software");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  install_builtin_fonts();
  metal::ThemeState theme;
  const std::string output = diff_output();
  std::printf("diff: %d files, %d lines, %zu bytes of git output\n", kFiles, kFiles * kLinesPerFile, output.size());
  {
    QElapsedTimer t;
    t.start();
    auto files = git::parse_diff(output, false);
    const double parse_ms = t.nsecsElapsed() / 1e6;
    t.restart();
    auto rows = transcript::diff_rows(files, {}, false);
    const double rows_ms = t.nsecsElapsed() / 1e6;
    t.restart();
    QList<QString> keys;
    std::size_t in_file = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      in_file = rows[i].kind == transcript::DiffRowKind::File ? 0 : in_file + 1;
      keys.push_back(transcript::diff_row_key(rows, i, in_file));
    }
    std::printf("parts: parsing %.1f ms, %zu rows laid out in %.1f ms, keyed in %.1f ms\n", parse_ms, rows.size(),
                rows_ms, t.nsecsElapsed() / 1e6);
  }

  struct Figures {
    double paint = 0, scroll = 0;
  };
  // The diff view, from the diff handed over to its first frame with rows, then scrolling.
  auto diff_view = [&](bool report) {
    auto session = test::idle_session();
    session->turn_changes.push_back({1, TurnChanges{"base", "head", {}}});
    for (int f = 0; f < kFiles; ++f)
      session->turn_changes.back().second.files.push_back(
          {"src/module" + std::to_string(f) + "/file.cpp", kLinesPerFile, 0});
    Window d(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Changes
Window {
    width: 900; height: 800
    TurnDiffPanel { id: panel; objectName: "panel"; palette: ActivePalette }
    DiffView { anchors.fill: parent; panel: panel }
}
)QML", theme);
    auto* panel = d.object<transcript::TurnDiffPanel>("panel");
    Settings settings;
    settings.diff_collapsed = false;
    settings.hide_whitespace = false;
    panel->set_settings_reader([settings] { return settings; });
    panel->save_side_by_side = [](bool) {};
    // git's output in hand: the view parses it as it would git's.
    panel->set_diff_reader([&output](const std::string&, const std::string&, const std::string&,
                                     const std::optional<std::string>&, bool hide) -> Result<std::vector<git::DiffFile>> {
      return git::parse_diff(output, hide);
    });
    panel->set_session(session.get());
    QQuickItem* list = d.find("diff-scroll");
    Figures f;
    double call_ms = 0;
    f.paint = first_paint(d, list, [&] {
      QElapsedTimer t;
      t.start();
      panel->open_diff(1, std::nullopt);
      call_ms = t.nsecsElapsed() / 1e6;
    });
    if (report) std::printf("%-16s reading, parsing and keying the rows: %.1f ms of it\n", "diff view", call_ms);
    if (report) std::printf("%-16s first frame: %.1f ms, rows %d\n", "diff view", f.paint, list->property("count").toInt());
    if (report) f.scroll = scroll(d, list, "diff view");
    return f;
  };
  // The same lines as plain text in a plain list, from the same output in hand.
  auto plain_list = [&](bool report) {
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
    f.paint = first_paint(p, plain, [&] {
      QStringList lines;
      for (auto line : text::split_lines(output)) lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
      plain_model.setStringList(lines);
      p.root->setProperty("rows", QVariant::fromValue<QObject*>(&plain_model));
    });
    if (report) std::printf("%-16s first frame: %.1f ms, rows %d\n", "plain ListView", f.paint, plain->property("count").toInt());
    if (report) f.scroll = scroll(p, plain, "plain ListView");
    return f;
  };
  // A first round warms the fonts' glyphs and the QML types for both; the second is measured.
  diff_view(false);
  plain_list(false);
  const Figures ours = diff_view(true);
  const Figures theirs = plain_list(true);
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("ratios to the plain list: first frame %.2f, scroll frame %.2f (%.0f fps)\n", ratio(ours.paint, theirs.paint),
              ratio(ours.scroll, theirs.scroll), ours.scroll > 0 ? 1000.0 / ours.scroll : 0.0);
  return 0;
}
