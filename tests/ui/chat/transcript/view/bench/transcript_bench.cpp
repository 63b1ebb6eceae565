// bench_transcript: a thread of 20,000 items in the transcript beside a plain Qt Quick list of
// the same rows (one Text per row, same count) in the same run, on the software renderer:
// switching to the thread (first frame), scrolling it (frame times), streaming 1,000 deltas a
// second into its last reply (UI-thread time per frame), and the memory the view holds.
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
#include <cstdio>
#include <fstream>
#include <numeric>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/theme.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_TranscriptPlugin)

namespace {

using namespace qc;
using namespace qc::test;

long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// 20,000 items: 2,000 finished turns of a user message, reads, a command and an answer.
void fill(Session& s) {
  for (int t = 0; t < 2000; ++t) {
    s.items.push_back(user("Question number " + std::to_string(t) + ": make the build green please"));
    s.items.push_back(assistant("Looking at **the build** now."));
    for (int k = 0; k < 4; ++k) s.items.push_back(tool("Read", R"({"file_path":"/w/app/src/file.cpp"})"));
    s.items.push_back(tool("Bash", R"({"command":"make test"})"));
    s.items.push_back(notice("checked"));
    s.items.push_back(assistant("Fixed it.\n\n- one\n- two\n\n```sh\nmake\n```"));
    s.items.push_back(turn_end(12000, 0.01));
  }
  s.notify();
}

struct Window {
  QQmlEngine engine;
  std::unique_ptr<QObject> root;
  QQuickWindow* window = nullptr;
  std::vector<double> frames;  // ms between swaps
  QElapsedTimer clock;
  qint64 last = 0;

  explicit Window(const QByteArray& qml, metal::ThemeState& theme) {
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

// Time from handing the rows over to the first frame that shows them.
double first_paint(Window& w, const std::function<void()>& hand_over) {
  bool swapped = false;
  auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
  QElapsedTimer t;
  t.start();
  hand_over();
  while (!swapped && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
  return t.nsecsElapsed() / 1e6;
}

double scroll(Window& w, QQuickItem* list, const char* label) {
  w.frames.clear();
  w.last = 0;
  const double h = list->property("contentHeight").toDouble();
  for (int k = 0; k < 240; ++k) {
    list->setProperty("contentY", list->property("originY").toDouble() + std::fmod(k * 97.0, std::max(1.0, h - 800)));
    w.window->update();
    QTest::qWait(16);
  }
  std::printf("%-32s scroll frame: median %.2f ms, p95 %.2f ms (%zu frames)\n", label, median(w.frames), p95(w.frames),
              w.frames.size());
  return median(w.frames);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // QC_BENCH_RHI=opengl draws through OpenGL (scripts/bench-frames-gl.sh runs it under Xvfb on
  // Mesa's llvmpipe); the default is the software renderer offscreen.
  const bool gl = qgetenv("QC_BENCH_RHI") == "opengl";
  if (gl) QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  else qputenv("QT_QUICK_BACKEND", "software");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  install_builtin_fonts();
  metal::ThemeState theme;

  auto session = idle_session();
  fill(*session);
  std::printf("thread: %zu items, %s renderer\n", session->items.size(), gl ? "OpenGL" : "software");

  // ---- the transcript ----
  // The thread's model, made as its chat pane makes it; it outlives the window.
  transcript::TranscriptModel rows;
  const long before = rss_kib();
  Window t(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Transcript
Window { width: 900; height: 800; Transcript { objectName: "view"; anchors.fill: parent } }
)QML", theme);
  QQuickItem* view = t.find("view");
  // What the engine, the QML types and an empty view take, apart from the rows.
  const long empty_view = rss_kib() - before;
  const double paint = first_paint(t, [&] {
    rows.set_session(session.get());
    view->setProperty("model", QVariant::fromValue<QObject*>(&rows));
  });
  const long first_frame_memory = rss_kib() - before;
  QQuickItem* list = t.find("transcript");
  {
    auto* model = &rows;
    QElapsedTimer rt;
    rt.start();
    for (int r = 0; r < model->rowCount(); ++r) (void)model->data(model->index(r, 0), Qt::UserRole + 3);
    std::printf("%-32s what the rows show: %.2f us a row\n", "transcript", rt.nsecsElapsed() / 1e3 / model->rowCount());
  }
  std::printf("%-32s first frame: %.1f ms, rows %d\n", "transcript", paint, list->property("count").toInt());
  std::printf("%-32s memory: empty view %ld KiB, after the first frame %ld KiB\n", "transcript", empty_view,
              first_frame_memory);
  const double scroll_ms = scroll(t, list, "transcript");

  // Streaming: a running turn, 1,000 deltas a second into its last reply, drained per frame.
  session->status = SessionStatus::Working;
  session->items.push_back(user("stream"));
  session->items.push_back(assistant(""));
  session->notify();
  QMetaObject::invokeMethod(view, "scrollToEnd");
  QTest::qWait(50);
  std::vector<double> ui_ms;
  QElapsedTimer wall;
  wall.start();
  int sent = 0;
  while (wall.elapsed() < 2000) {
    const int due = static_cast<int>(wall.elapsed());  // one delta per millisecond
    QElapsedTimer busy;
    busy.start();
    if (due > sent) {
      auto& a = *session->items.back().as<item::Assistant>();
      for (; sent < due; ++sent) {
        a.text += sent % 40 == 39 ? "\n\n" : "word ";
      }
      a.shown = a.text.size();
      session->touch(session->items.size() - 1);
      session->notify();
    }
    QCoreApplication::processEvents();
    ui_ms.push_back(busy.nsecsElapsed() / 1e6);
    QTest::qWait(16 - std::min<qint64>(15, busy.elapsed()));
  }
  std::printf("%-32s streaming: %d deltas, UI-thread time per frame median %.2f ms, p95 %.2f ms\n", "transcript", sent,
              median(ui_ms), p95(ui_ms));
  const long memory = rss_kib() - before;
  std::printf("%-32s memory of the view: %ld KiB\n", "transcript", memory);

  // ---- a plain list of the same rows ----
  const long plain_before = rss_kib();
  QStringList texts;
  for (const auto& item : session->items) {
    if (const auto* u = item.as<item::User>()) texts << QString::fromStdString(u->text);
    else if (const auto* a = item.as<item::Assistant>()) texts << QString::fromStdString(std::string(a->text.view().substr(0, 200)));
    else texts << QStringLiteral("row");
  }
  const int shown = list->property("count").toInt();
  while (texts.size() > shown) texts.removeLast();
  QStringListModel plain_model;
  Window p(R"QML(
import QtQuick
import QtQuick.Window
Window {
    id: win
    width: 900; height: 800
    property var rows: null
    ListView { objectName: "plain"; anchors.fill: parent; model: win.rows; reuseItems: true
        delegate: Text { required property string display; width: ListView.view.width; wrapMode: Text.Wrap; text: display; font.pixelSize: 14; padding: 8 } }
}
)QML", theme);
  const double plain_paint = first_paint(p, [&] {
    plain_model.setStringList(texts);
    p.root->setProperty("rows", QVariant::fromValue<QObject*>(&plain_model));
  });
  QQuickItem* plain = p.find("plain");
  std::printf("%-32s first frame: %.1f ms, rows %d\n", "plain ListView", plain_paint, plain->property("count").toInt());
  const double plain_scroll_ms = scroll(p, plain, "plain ListView");
  const long plain_memory = rss_kib() - plain_before;
  std::printf("%-32s memory of the view: %ld KiB\n", "plain ListView", plain_memory);
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("ratios to the plain list: first frame %.2f, scroll frame %.2f, memory %.2f\n", ratio(paint, plain_paint),
              ratio(scroll_ms, plain_scroll_ms), ratio(double(memory), double(std::max(1L, plain_memory))));
  return 0;
}
