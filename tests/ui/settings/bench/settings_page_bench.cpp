// A page switch and one switch click on a 60-row settings page, beside headless Chromium laying
// out the same rows in the same run. Our time per change runs until its frame is on screen; Chromium's is the DOM change with its style and layout forced (headless Chromium
// dumps the page before any animation frame), so the comparison leans towards Chromium. Run offscreen
// (QT_QPA_PLATFORM=offscreen, the software scene graph) and on xcb under Xvfb (OpenGL on
// llvmpipe). Prints each side's microseconds per change and the ratio; the goal is below 1.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <memory>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "store/settings_store.h"
#include "ui/settings/settings_rows.h"
#include "ui/settings/settings_view.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)

namespace {

constexpr int kSections = 6;
constexpr int kRowsPerSection = 10;
constexpr int kRounds = 40;

// Six sections of ten switch rows; `page` names them apart, `on` is the row whose switch is on.
std::vector<qc::ui::SettingsSectionData> bench_page(int page, int on) {
  std::vector<qc::ui::SettingsSectionData> out;
  for (int s = 0; s < kSections; ++s) {
    qc::ui::SettingsSectionData section;
    section.id = QStringLiteral("p%1-s%2").arg(page).arg(s);
    section.title = QStringLiteral("Section %1 of page %2").arg(s).arg(page);
    for (int r = 0; r < kRowsPerSection; ++r) {
      qc::ui::SettingRowData row;
      const int n = s * kRowsPerSection + r;
      row.id = QStringLiteral("p%1-row-%2").arg(page).arg(n);
      row.label = QStringLiteral("Setting number %1").arg(n);
      row.description = QStringLiteral("What setting %1 changes, in a sentence long enough to wrap now and then.").arg(n);
      row.control = QStringLiteral("switch");
      row.control_id = row.id + QStringLiteral("-switch");
      row.checked = n == on;
      section.rows.push_back(std::move(row));
    }
    out.push_back(std::move(section));
  }
  return out;
}

QString bench_html() {
  return QStringLiteral(R"HTML(<!doctype html><html><head><style>
body { margin: 0; font: 14px sans-serif; background: #f3f2ef; width: 1200px; }
.page { width: 896px; margin: 8px auto; display: flex; flex-direction: column; gap: 32px; }
.head { min-height: 28px; padding: 0 16px; display: flex; align-items: center; color: #555; font-weight: 500; }
.card { border-radius: 18px; background: linear-gradient(#fff, #faf9f7); box-shadow: 0 1px 2px rgba(0,0,0,.12); }
.row { display: flex; align-items: center; gap: 32px; padding: 12px 16px; border-top: 1px solid #e6e4e0; }
.row:first-child { border-top: 0; }
.label { flex: 1 1 auto; min-width: 0; display: flex; flex-direction: column; gap: 4px; }
.title { font-weight: 500; color: #111; }
.desc { font-size: 12px; line-height: 18px; color: #888; max-width: 576px; }
.switch { width: 38px; height: 22px; border-radius: 11px; background: #ddd; position: relative; flex: none; }
.switch.on { background: #333; }
.knob { position: absolute; top: 3px; left: 3px; width: 16px; height: 16px; border-radius: 8px; background: #fff; }
.switch.on .knob { left: 19px; }
</style></head><body><div class="page" id="page"></div><script>
function page(p, on) {
  let h = '';
  for (let s = 0; s < %1; ++s) {
    h += '<div><div class="head">Section ' + s + ' of page ' + p + '</div><div class="card">';
    for (let r = 0; r < %2; ++r) {
      const n = s * %2 + r;
      h += '<div class="row" id="p' + p + '-row-' + n + '"><div class="label"><div class="title">Setting number ' + n +
           '</div><div class="desc">What setting ' + n + ' changes, in a sentence long enough to wrap now and then.</div></div>' +
           '<div class="switch' + (n == on ? ' on' : '') + '"><div class="knob"></div></div></div>';
    }
    h += '</div></div>';
  }
  return h;
}
function run() {
  const root = document.getElementById('page');
  root.innerHTML = page(0, -1); root.offsetHeight;
  let t = performance.now();
  for (let i = 0; i < %3; ++i) { root.innerHTML = page((i + 1) % 2, -1); root.offsetHeight; }
  const switchUs = (performance.now() - t) * 1000 / %3;
  t = performance.now();
  for (let i = 0; i < %3; ++i) { root.querySelectorAll('.switch')[17].classList.toggle('on'); root.offsetHeight; }
  const clickUs = (performance.now() - t) * 1000 / %3;
  document.title = 'switch=' + switchUs.toFixed(1) + ' click=' + clickUs.toFixed(1);
  const done = document.createElement('div'); done.id = 'done'; done.textContent = document.title; document.body.appendChild(done);
}
run();
</script></body></html>)HTML")
      .arg(kSections)
      .arg(kRowsPerSection)
      .arg(kRounds);
}

// Chromium's microseconds per page switch and per click, or none without Chromium.
std::optional<std::pair<double, double>> chromium_times(const QString& dir) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) return std::nullopt;
  const QString page = dir + QStringLiteral("/rows.html");
  QFile f(page);
  if (!f.open(QIODevice::WriteOnly)) return std::nullopt;
  f.write(bench_html().toUtf8());
  f.close();
  QProcess p;
  p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--user-data-dir=" + dir + "/profile",
                     "--window-size=1200,800",
                     "--dump-dom", QUrl::fromLocalFile(page).toString()});
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return std::nullopt;
  }
  const QString dom = QString::fromUtf8(p.readAllStandardOutput());
  const auto m = QRegularExpression(QStringLiteral("switch=([0-9.]+) click=([0-9.]+)")).match(dom);
  if (!m.hasMatch()) return std::nullopt;
  return std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Waits for the window's next frame on screen; false when none came within a second.
bool next_frame(QQuickWindow* window) {
  QEventLoop loop;
  bool swapped = false;
  const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
    swapped = true;
    loop.quit();
  });
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  window->requestUpdate();
  loop.exec();
  QObject::disconnect(c);
  return swapped;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  QGuiApplication app(argc, argv);
  qc::install_builtin_fonts();
  qc::settings_store::reset_for_tests();

  qc::ui::SettingsView view(qc::ui::SettingsViewServices{});
  qc::ui::SettingsSectionList sections;
  sections.set_sections(bench_page(0, -1));
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  qc::install_icon_provider(engine);
  QQmlComponent component(&engine);
  component.setData(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Settings
Window {
    id: win
    width: 1200; height: 800; visible: true
    color: ActivePalette.window_bg
    property QtObject view
    property QtObject sections
    Flickable {
        anchors.fill: parent
        contentHeight: body.height
        Column {
            id: body
            objectName: "settings-body"
            x: 152; width: 896; spacing: 32
            Repeater {
                model: win.sections
                delegate: SettingsSectionView { width: body.width; view: win.view }
            }
        }
    }
}
)QML",
                    QUrl(QStringLiteral("qrc:/bench/Rows.qml")));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{QStringLiteral("view"), QVariant::fromValue<QObject*>(&view)},
       {QStringLiteral("sections"), QVariant::fromValue<QObject*>(&sections)}}));
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (!window) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  next_frame(window);
  next_frame(window);

  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kRounds; ++i) {
    sections.set_sections(bench_page((i + 1) % 2, -1));
    if (!next_frame(window)) window->grabWindow();
  }
  const double switch_us = double(t.nsecsElapsed()) / 1000.0 / kRounds;
  int touched = 0;
  t.restart();
  for (int i = 0; i < kRounds; ++i) {
    touched = sections.set_sections(bench_page(kRounds % 2, i % 2 ? -1 : 17));
    if (!next_frame(window)) window->grabWindow();
  }
  const double click_us = double(t.nsecsElapsed()) / 1000.0 / kRounds;

  const auto chrome = chromium_times(dir.path());
  std::printf("platform %s, %d rows\n", qPrintable(QGuiApplication::platformName()), kSections * kRowsPerSection);
  std::printf("page switch: %.0f us per change", switch_us);
  if (chrome) std::printf(", Chromium %.0f us, ratio %.2f (goal < 1)", chrome->first, switch_us / chrome->first);
  std::printf("\none click:   %.0f us per change (rows touched: %d)", click_us, touched);
  if (chrome) std::printf(", Chromium %.0f us, ratio %.2f (goal < 1)", chrome->second, click_us / chrome->second);
  std::printf("\n");
  if (!chrome) std::printf("headless Chromium gave no figures\n");
  return 0;
}
