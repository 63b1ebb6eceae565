// A page switch and one switch click on a 60-row settings page, beside headless Chromium laying
// out the same rows in the same run. Ours is the work of the change up to the laid-out scene: the
// model's diff and the bindings it runs, then the frame's polish (layout), without the wait for
// the frame to start. Measured in two pairs:
// - each change followed by its frame, beside Chromium making each change in an animation frame
//   of its own: to layout (Chromium's forced), and to the end of the frame's work on the UI
//   thread (ours up to the scene graph's sync, which a threaded render loop keeps on that thread;
//   Chromium's up to when its main thread runs its next task, after style, layout, paint and
//   commit; either's rendering runs elsewhere). Our whole frame on screen is printed beside it.
// - the changes back to back, as Chromium's loop in a dumped page runs them with style and layout
//   forced after each (the frames' layout added to ours), where caches stay warm.
// Then the program's own click, a General page switch through the whole change path, is timed the
// same way (Chromium's loop has no change path, so it has no reference).
// Run offscreen (QT_QPA_PLATFORM=offscreen, the software scene graph) and on xcb under Xvfb
// (OpenGL on llvmpipe); the frame runs on the UI thread (QSG_RENDER_LOOP=basic), so each of its
// steps is timed. Prints microseconds per change and the ratio; the goal is below 1.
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
#include <array>
#include <memory>

#include "assets/builtin_fonts.h"
#include "support/frame_clock.h"
#include "support/chromium_frames.h"
#include "support/headless_chromium.h"
#include "assets/icon_image.h"
#include "jobs/jobs.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/widgets/row_parts.h"
#include "ui/settings/widgets/settings_rows.h"
#include "ui/settings/settings_view.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)

namespace {

constexpr int kSections = 6;
constexpr int kRowsPerSection = 10;
constexpr int kRounds = 40;

// The page's texts, made once: a page's own texts are constants of the program.
struct PageTexts {
  QString section_id[kSections];
  QString section_title[kSections];
  QString row_id[kSections * kRowsPerSection];
  QString switch_id[kSections * kRowsPerSection];
  QString label[kSections * kRowsPerSection];
  QString description[kSections * kRowsPerSection];
};
const PageTexts& page_texts(int page) {
  static const auto made = [] {
    std::array<PageTexts, 2> out;
    for (int p = 0; p < 2; ++p)
      for (int s = 0; s < kSections; ++s) {
        out[p].section_id[s] = QStringLiteral("p%1-s%2").arg(p).arg(s);
        out[p].section_title[s] = QStringLiteral("Section %1 of page %2").arg(s).arg(p);
        for (int r = 0; r < kRowsPerSection; ++r) {
          const int n = s * kRowsPerSection + r;
          out[p].row_id[n] = QStringLiteral("p%1-row-%2").arg(p).arg(n);
          out[p].switch_id[n] = out[p].row_id[n] + QStringLiteral("-switch");
          out[p].label[n] = QStringLiteral("Setting number %1").arg(n);
          out[p].description[n] =
              QStringLiteral("What setting %1 changes, in a sentence long enough to wrap now and then.").arg(n);
        }
      }
    return out;
  }();
  return made[std::size_t(page)];
}

// Six sections of ten switch rows; `page` names them apart, `on` is the row whose switch is on.
std::vector<qc::ui::SettingsSectionData> bench_page(int page, int on) {
  const PageTexts& t = page_texts(page);
  std::vector<qc::ui::SettingsSectionData> out;
  out.reserve(kSections);
  for (int s = 0; s < kSections; ++s) {
    qc::ui::SettingsSectionData section;
    section.id = t.section_id[s];
    section.title = t.section_title[s];
    section.rows.reserve(kRowsPerSection);
    for (int r = 0; r < kRowsPerSection; ++r) {
      qc::ui::SettingRowData row;
      const int n = s * kRowsPerSection + r;
      row.id = t.row_id[n];
      row.label = t.label[n];
      row.description = t.description[n];
      row.parts.push_back(qc::ui::switch_part(t.switch_id[n], n == on));
      section.rows.push_back(std::move(row));
    }
    out.push_back(std::move(section));
  }
  return out;
}

// The rows' style and the script's page maker, shared by both of Chromium's pages.
QString bench_page_head() {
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
const root = document.getElementById('page');
const switchPage = i => { root.innerHTML = page((i + 1) % 2, -1); };
const clickSwitch = i => { root.querySelectorAll('.switch')[17].classList.toggle('on'); };
)HTML")
      .arg(kSections)
      .arg(kRowsPerSection);
}

// The changes back to back, each with its style and layout forced (headless Chromium dumps the
// page before any animation frame).
QString bench_html() {
  return bench_page_head() + QStringLiteral(R"HTML(
function run() {
  root.innerHTML = page(0, -1); root.offsetHeight;
  let t = performance.now();
  for (let i = 0; i < %1; ++i) { switchPage(i); root.offsetHeight; }
  const switchUs = (performance.now() - t) * 1000 / %1;
  t = performance.now();
  for (let i = 0; i < %1; ++i) { clickSwitch(i); root.offsetHeight; }
  const clickUs = (performance.now() - t) * 1000 / %1;
  document.title = 'switch=' + switchUs.toFixed(1) + ' click=' + clickUs.toFixed(1);
  const done = document.createElement('div'); done.id = 'done'; done.textContent = document.title; document.body.appendChild(done);
}
run();
</script></body></html>)HTML")
                                 .arg(kRounds);
}

// Each change in an animation frame of its own, as ours each get theirs: the change with its
// style and layout forced, and the change up to the end of its frame's work on the main thread
// (style, layout, paint and the commit to the compositor; the raster runs on other threads),
// taken when a message posted by the frame's callback arrives, which is after that work.
QString bench_frames_html() {
  return bench_page_head() + QStringLiteral(R"HTML(
function frames(change) {
  return new Promise(done => {
    const channel = new MessageChannel();
    let i = -4, t0 = 0, layout = 0, frame = 0;  // four frames to settle first
    const step = () => {
      t0 = performance.now();
      change(i + 4);
      root.offsetHeight;
      if (i >= 0) layout += performance.now() - t0;
      channel.port2.postMessage(0);
    };
    channel.port1.onmessage = () => {
      if (i >= 0) frame += performance.now() - t0;
      if (++i < %1) requestAnimationFrame(step);
      else done([layout * 1000 / %1, frame * 1000 / %1]);
    };
    requestAnimationFrame(step);
  });
}
(async () => {
  root.innerHTML = page(0, -1); root.offsetHeight;
  const s = await frames(switchPage);
  root.innerHTML = page(%2, -1); root.offsetHeight;
  const c = await frames(clickSwitch);
  fetch('/result?' + encodeURIComponent('switch=' + s[0].toFixed(1) + ',' + s[1].toFixed(1) +
                                        ' click=' + c[0].toFixed(1) + ',' + c[1].toFixed(1)));
})();
</script></body></html>)HTML")
                                 .arg(kRounds)
                                 .arg(kRounds % 2);
}

// Chromium's microseconds per page switch and per click, or none without Chromium.
std::optional<std::pair<double, double>> chromium_times(const QString& dir) {
  const auto found = qc::test::chromium_page_result(dir, bench_html(), QStringLiteral("switch=([0-9.]+) click=([0-9.]+)"));
  if (!found) return std::nullopt;
  const auto m = QRegularExpression(QStringLiteral("switch=([0-9.]+) click=([0-9.]+)")).match(*found);
  return std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Chromium with a frame per change: to layout, and to its main thread's end of the frame.
struct FrameFigures {
  double layout_us = 0;
  double frame_us = 0;
};
std::optional<std::pair<FrameFigures, FrameFigures>> chromium_frame_times(const QString& dir) {
  const auto found = qc::test::chromium_frames_result(dir, bench_frames_html());
  if (!found) return std::nullopt;
  const auto m = QRegularExpression(QStringLiteral("switch=([0-9.]+),([0-9.]+) click=([0-9.]+),([0-9.]+)")).match(*found);
  if (!m.hasMatch()) return std::nullopt;
  return std::make_pair(FrameFigures{m.captured(1).toDouble(), m.captured(2).toDouble()},
                        FrameFigures{m.captured(3).toDouble(), m.captured(4).toDouble()});
}

using qc::test::FrameClock;

struct Figures {
  double change_us = 0;  // the change alone: the model's diff and the bindings it ran
  double polish_us = 0;  // the frame's layout of it
  double layout_us = 0;  // the change and its layout
  double synced_us = 0;  // the change and its frame up to the scene graph's sync (the UI thread's part)
  double frame_us = 0;   // the change and its whole frame
  int touched = 0;
};

// Runs `change` kRounds times, each followed by its frame.
template <typename Change>
Figures measure(FrameClock& clock, Change change) {
  Figures f;
  qint64 changes = 0;
  qint64 polish = 0;
  qint64 layout = 0;
  qint64 frame = 0;
  qint64 synced = 0;
  for (int i = 0; i < kRounds; ++i) {
    const qint64 t0 = clock.now();
    f.touched = change(i);
    const qint64 work = clock.now() - t0;
    changes += work;
    const auto phases = clock.next_frame();
    polish += phases ? phases->first : 0;
    layout += work + (phases ? phases->first : 0);
    frame += work + (phases ? phases->second : 0);
    synced += work + clock.last_synced().value_or(0);
  }
  f.change_us = double(changes) / 1000.0 / kRounds;
  f.polish_us = double(polish) / 1000.0 / kRounds;
  f.layout_us = double(layout) / 1000.0 / kRounds;
  f.frame_us = double(frame) / 1000.0 / kRounds;
  f.synced_us = double(synced) / 1000.0 / kRounds;
  return f;
}

// Chromium's loop: the changes back to back, with no frame between them; answers the change's
// work in microseconds. Its layout is taken from the frames of `measure`.
template <typename Change>
double measure_back_to_back(FrameClock& clock, Change change) {
  const qint64 t0 = clock.now();
  for (int i = 0; i < kRounds; ++i) change(i);
  const double us = double(clock.now() - t0) / 1000.0 / kRounds;
  clock.next_frame();
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  // Every step of a frame on the UI thread, where it is timed.
  qputenv("QSG_RENDER_LOOP", "basic");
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
  // The settings window's page list.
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
    SettingsPageList {
        anchors.fill: parent
        topMargin: 8
        view: win.view
        model: win.sections
    }
}
)QML",
                    QUrl(QStringLiteral("qrc:/bench/Rows.qml")));
  if (component.isError()) std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{QStringLiteral("view"), QVariant::fromValue<QObject*>(&view)},
       {QStringLiteral("sections"), QVariant::fromValue<QObject*>(&sections)}}));
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (!window) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  FrameClock clock(window);
  clock.next_frame();
  clock.next_frame();

  auto switch_page = [&](int i) { return sections.set_sections(bench_page((i + 1) % 2, -1)); };
  auto click_switch = [&](int i) { return sections.set_sections(bench_page(kRounds % 2, i % 2 ? -1 : 17)); };
  const Figures page_switch = measure(clock, switch_page);
  const Figures click = measure(clock, click_switch);
  const double switch_warm = measure_back_to_back(clock, switch_page) + page_switch.polish_us;
  const double click_warm = measure_back_to_back(clock, click_switch) + click.polish_us;

  // The model's part alone: the same click on a list no view shows.
  qc::ui::SettingsSectionList detached;
  detached.set_sections(bench_page(kRounds % 2, -1));
  QElapsedTimer model_clock;
  model_clock.start();
  for (int i = 0; i < kRounds; ++i) detached.set_sections(bench_page(kRounds % 2, i % 2 ? -1 : 17));
  const double model_us = double(model_clock.nsecsElapsed()) / 1000.0 / kRounds;
  model_clock.restart();
  for (int i = 0; i < kRounds; ++i) (void)bench_page(kRounds % 2, i % 2 ? -1 : 17);
  const double build_us = double(model_clock.nsecsElapsed()) / 1000.0 / kRounds;

  // The program's own click: a General page switch through the whole change path (the engine,
  // the settings service and its save queued on the jobs lane), then the view's render of the page
  // and its diff, in the same list. Chromium's loop has no change path to run.
  root.reset();
  qc::jobs::Jobs jobs;
  qc::settings::SettingsService service(jobs);
  qc::settings::SettingsEngine engine_of_settings(service);
  qc::modules::ModuleHost pages;
  pages.add_shared(service);
  qc::test::add_settings_page_modules(pages);
  qc::ui::SettingsViewServices program_services;
  program_services.settings = &service;
  program_services.engine = &engine_of_settings;
  program_services.jobs = &jobs;
  program_services.modules = &pages;
  qc::ui::SettingsView program(std::move(program_services));
  program.open();
  std::unique_ptr<QObject> program_root(component.createWithInitialProperties(
      {{QStringLiteral("view"), QVariant::fromValue<QObject*>(&program)},
       {QStringLiteral("sections"), QVariant::fromValue<QObject*>(program.sections())}}));
  auto* program_window = qobject_cast<QQuickWindow*>(program_root.get());
  FrameClock program_clock(program_window);
  program_clock.next_frame();
  program_clock.next_frame();
  int program_rows = 0;
  for (int i = 0; i < program.section_list().count(); ++i) program_rows += int(program.section_list().rows(i).size());
  auto program_click = [&](int) {
    program.toggleSwitch(QStringLiteral("show-costs"), QStringLiteral("show-costs"));
    return program.touched_since_event();
  };
  const Figures program_figures = measure(program_clock, program_click);
  const double program_warm = measure_back_to_back(program_clock, program_click) + program_figures.polish_us;
  jobs.wait_idle();

  const auto chrome = chromium_times(dir.path());
  const auto chrome_frames = chromium_frame_times(dir.path());
  std::printf("platform %s, %d rows\n", qPrintable(QGuiApplication::platformName()), kSections * kRowsPerSection);
  auto line = [&](const char* what, const Figures& f, double warm, std::optional<double> reference,
                  std::optional<FrameFigures> framed) {
    std::printf("%s\n  each change then its frame: %.0f us to layout (the change %.0f, its layout %.0f), %.0f us to the "
                "frame's sync, %.0f us to the frame on screen; entries touched: %d\n",
                what, f.layout_us, f.change_us, f.polish_us, f.synced_us, f.frame_us, f.touched);
    if (framed)
      std::printf("  Chromium, each change in a frame of its own: %.0f us to layout, ratio %.2f; %.0f us to the end of its "
                  "main thread's frame, ratio %.2f against ours to the sync (goal < 1)\n",
                  framed->layout_us, f.layout_us / framed->layout_us, framed->frame_us, f.synced_us / framed->frame_us);
    std::printf("  changes back to back, as Chromium's loop: %.0f us to layout", warm);
    if (reference)
      std::printf("; Chromium %.0f us, ratio %.2f (goal < 1); ours each with its frame against Chromium's back to back "
                  "%.2f (no goal: a change after a painted frame against a warm one)",
                  *reference, warm / *reference, f.layout_us / *reference);
    std::printf("\n");
  };
  line("page switch:", page_switch, switch_warm, chrome ? std::optional<double>(chrome->first) : std::nullopt,
       chrome_frames ? std::optional<FrameFigures>(chrome_frames->first) : std::nullopt);
  line("one click:", click, click_warm, chrome ? std::optional<double>(chrome->second) : std::nullopt,
       chrome_frames ? std::optional<FrameFigures>(chrome_frames->second) : std::nullopt);
  std::printf("of one click, the page's rows built: %.0f us; built and compared with the shown ones: %.0f us\n",
              build_us, model_us);
  std::printf("the program's own click (\"Show costs\" on its General page, %d rows), change path included:\n",
              program_rows);
  std::printf("  each click then its frame: %.0f us to layout (the click %.0f, its layout %.0f), %.0f us to the frame's "
              "sync, %.0f us to the frame on screen; entries touched: %d\n",
              program_figures.layout_us, program_figures.change_us, program_figures.polish_us, program_figures.synced_us,
              program_figures.frame_us, program_figures.touched);
  std::printf("  clicks back to back: %.0f us to layout\n", program_warm);
  if (!chrome) std::printf("headless Chromium gave no figures\n");
  if (!chrome_frames) std::printf("headless Chromium gave no figures with frames\n");
  return 0;
}
