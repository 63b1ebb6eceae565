// The settings window's Archive page with 1,000 archived threads in 50 projects: opening it,
// scrolling through it a viewport at a time, and one unarchive; beside headless Chromium showing
// the same rows as HTML in the same run (its figures are the DOM work with the layout forced). Ours
// are the work of each step up to its laid-out scene (the change, then the frame's polish, without
// the wait for the frame), on the UI thread (QSG_RENDER_LOOP=basic). Run offscreen or under Xvfb.
// Rows the list makes between frames (those just outside the view) count with the step that asked
// for them. Both sides warm up with one round that is not counted, then run their rounds by turns (ours, a
// Chromium run, ours, ...); each figure is the median of its rounds. Both windows are 1200 x 800
// and a scroll step moves 800 px on both sides.
// Prints microseconds per step, the ratio (goal below 1) and what one unarchive touched. Both sides
// lay the whole page out when it opens (ours measures and shapes every row's texts then), so a
// scroll step is a scroll and a look at the layout on both. Chromium runs its steps back to back
// with no frame between them, and ours are compared run the same way: twenty steps, each forcing
// the page's pending layout. The one frame they asked for is then counted with ours (to its
// polish) and printed beside it, without a goal, as Chromium's frame is not counted.
// The opening and a scroll to the end (ours a frame per step) are compared too. Chromium's figures
// hold no painting, so ours hold none either. A scroll step with a frame of its own, as a wheel
// step gets, is compared as well: to layout (ours the frame's polish, Chromium's forced in its
// animation frame) and to the end of the frame's work on the UI thread (ours up to the scene
// graph's sync, Chromium's until its main thread runs its next task, after style, layout, paint
// and commit); ours to the end of its painting is printed beside it.
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlDebuggingEnabler>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <algorithm>
#include <array>
#include <memory>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "jobs/jobs.h"
#include "records/saved_thread.h"
#include "store/app_state.h"
#include "store/settings_store.h"
#include "support/bench_thread.h"
#include "support/file_text.h"
#include "support/chromium_frames.h"
#include "support/frame_clock.h"
#include "support/headless_chromium.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_window_scene.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/archive/archive_page.h"
#include <QElapsedTimer>
#include "workspace/workspace.h"
#include "workspace/workspace_thread_actions.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)

namespace {

constexpr int kProjects = 50;
constexpr int kThreads = 1000;
constexpr int kScrolls = 20;
constexpr int kRounds = 5;

// The page both of Chromium's runs show: the rows' style and the script's maker of the listing.
QString archive_page_head() {
  return QStringLiteral(R"HTML(<!doctype html><html><head><style>
body { margin: 0; font: 14px sans-serif; background: #f3f2ef; width: 1200px; }
#page { height: 800px; overflow-y: scroll; }
.page { width: 896px; margin: 8px auto; display: flex; flex-direction: column; gap: 32px; }
.head { min-height: 28px; padding: 0 16px; display: flex; align-items: center; gap: 8px; color: #555; font-weight: 500; }
.badge { font: bold 9px monospace; padding: 2px 4px; border-radius: 5px; background: #e3d9f0; }
.card { border-radius: 18px; background: linear-gradient(#fff, #faf9f7); box-shadow: 0 1px 2px rgba(0,0,0,.12); }
.row { display: flex; align-items: center; gap: 32px; padding: 12px 16px; border-top: 1px solid #e6e4e0; }
.row:first-child { border-top: 0; }
.label { flex: 1 1 auto; min-width: 0; display: flex; flex-direction: column; gap: 4px; }
.title { font-weight: 500; color: #111; display: flex; gap: 6px; }
.desc { font-size: 12px; line-height: 18px; color: #888; max-width: 576px; }
button { height: 28px; border-radius: 14px; border: 0; background: #eee; padding: 0 12px; }
</style></head><body><div id="page"><div class="page" id="list"></div></div><script>
function html() {
  let groups = [];
  for (let p = 0; p < %1; ++p) groups.push([]);
  for (let i = 0; i < %2; ++i) groups[i % %1].push(i);
  let h = '';
  for (let p = 0; p < %1; ++p) {
    h += '<div><div class="head"><span class="badge">P' + p + '</span>Project ' + p + '</div><div class="card">';
    for (const i of groups[p])
      h += '<div class="row" id="archived-thread:' + i + '"><div class="label"><div class="title"><span>*</span>Thread ' + i +
           '</div><div class="desc">Archived 3h ago · Created 2d ago</div></div>' +
           '<button id="unarchive-thread:' + i + '">Unarchive</button></div>';
    h += '</div></div>';
  }
  return h;
}
)HTML")
      .arg(kProjects)
      .arg(kThreads);
}

// The steps back to back, each with its layout forced (headless Chromium dumps the page before
// any animation frame).
QString archive_html() {
  return archive_page_head() + QStringLiteral(R"HTML(
function once() {
  const page = document.getElementById('page');
  const list = document.getElementById('list');
  page.scrollTop = 0;
  list.innerHTML = ''; list.offsetHeight;
  let t = performance.now();
  list.innerHTML = html(); list.offsetHeight;
  const openUs = (performance.now() - t) * 1000;
  // The scroll steps from the top, ten times over: the page's clock counts in 100 us.
  let scrollMs = 0;
  for (let r = 0; r < 10; ++r) {
    page.scrollTop = 0; list.getBoundingClientRect();
    t = performance.now();
    for (let k = 0; k < %2; ++k) { page.scrollTop += 800; list.getBoundingClientRect(); }
    scrollMs += performance.now() - t;
  }
  const scrollUs = scrollMs * 1000 / (10 * %2);
  t = performance.now();
  while (page.scrollTop + 800 < page.scrollHeight) { page.scrollTop += 800; list.getBoundingClientRect(); }
  const throughUs = openUs + scrollUs * %2 + (performance.now() - t) * 1000;
  // One unarchive: the row goes and the rows after it take the index before theirs.
  t = performance.now();
  const gone = %1 / 2;
  document.getElementById('archived-thread:' + gone).remove();
  for (let i = gone + 1; i < %1; ++i) {
    document.getElementById('archived-thread:' + i).id = 'archived-thread:' + (i - 1);
    document.getElementById('unarchive-thread:' + i).id = 'unarchive-thread:' + (i - 1);
  }
  list.offsetHeight;
  const unarchiveUs = (performance.now() - t) * 1000;
  return [openUs, scrollUs, unarchiveUs, throughUs];
}
function median(xs) { xs = xs.slice().sort((a, b) => a - b); return xs[xs.length >> 1]; }
function run() {
  once();  // warm-up, not counted
  const runs = [once(), once(), once()];
  const m = [0, 1, 2, 3].map(k => median(runs.map(r => r[k])));
  document.title = 'open=' + m[0].toFixed(1) + ' scroll=' + m[1].toFixed(1) + ' unarchive=' + m[2].toFixed(1) +
                   ' through=' + m[3].toFixed(1);
  const done = document.createElement('div'); done.id = 'done'; done.textContent = document.title; document.body.appendChild(done);
}
run();
</script></body></html>)HTML")
                                   .arg(kThreads)
                                   .arg(kScrolls);
}

// Each scroll step in an animation frame of its own, as ours each get theirs: the step with its
// layout forced, and the step up to the end of its frame's work on the main thread, taken when a
// message posted by the frame's callback arrives. Five runs of the steps from the top.
QString archive_frames_html() {
  return archive_page_head() + QStringLiteral(R"HTML(
const page = document.getElementById('page');
const list = document.getElementById('list');
list.innerHTML = html(); list.offsetHeight;
const channel = new MessageChannel();
let i = -4, t0 = 0, layout = 0, frame = 0;  // four frames to settle first
const step = () => {
  if (i >= 0 && i % %1 == 0) { page.scrollTop = 0; list.getBoundingClientRect(); }
  t0 = performance.now();
  page.scrollTop += i < 0 ? 0 : 800;
  list.getBoundingClientRect();
  if (i >= 0) layout += performance.now() - t0;
  channel.port2.postMessage(0);
};
channel.port1.onmessage = () => {
  if (i >= 0) frame += performance.now() - t0;
  if (++i < 5 * %1) requestAnimationFrame(step);
  else fetch('/result?' + encodeURIComponent('layout=' + (layout * 1000 / i).toFixed(1) + ' frame=' +
                                             (frame * 1000 / i).toFixed(1)));
};
requestAnimationFrame(step);
</script></body></html>)HTML").arg(kScrolls);
}

// The work of one step and its frame, up to the layout.
// The window's incubation controller, once known: the list makes the rows just outside the view
// (its cache buffer) asynchronously, between frames; that work is the step's too.
QQmlIncubationController* g_incubation = nullptr;
qint64 g_incubated_ns = 0;  // for DIAG: how much of the steps' time went to it
double g_frame_us = 0;  // the last step's frame, from its start to the end of its render
double g_change_us = 0;  // the last step's change alone

double g_synced_us = 0;  // the last step up to its frame's sync

double step_us(qc::test::FrameClock& clock, const std::function<void()>& change) {
  const qint64 t0 = clock.now();
  change();
  const qint64 work = clock.now() - t0;
  g_change_us = double(work) / 1000.0;
  const auto phases = clock.next_frame();
  g_frame_us = phases ? double(phases->second) / 1000.0 : 0;
  g_synced_us = double(work + clock.last_synced().value_or(0)) / 1000.0;
  qint64 incubation = 0;
  if (g_incubation && g_incubation->incubatingObjectCount() > 0 && !qEnvironmentVariableIsSet("NO_INCUBATION")) {
    const qint64 t1 = clock.now();
    while (g_incubation->incubatingObjectCount() > 0) g_incubation->incubateFor(1000);
    incubation = clock.now() - t1;
    g_incubated_ns += incubation;
  }
  return double(work + (phases ? phases->first : 0) + incubation) / 1000.0;
}

double median(std::vector<double> xs) {
  if (xs.empty()) return 0;  // a page without its list measured nothing
  std::sort(xs.begin(), xs.end());
  return xs[xs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
  qputenv("QSG_RENDER_LOOP", "basic");
  // QML_PROFILE=1 lets qmlprofiler attach (qmlprofiler -o trace.qtd bench_archive_page).
  if (qEnvironmentVariableIsSet("QML_PROFILE")) QQmlDebuggingEnabler::enableDebugging(true);
  QGuiApplication app(argc, argv);
  qc::install_builtin_fonts();
  qc::settings_store::reset_for_tests();

  // 1,000 archived threads, 20 in each of 50 projects, newest first by their place.
  const std::filesystem::path root = dir.path().toStdString();
  const std::filesystem::path threads = root / "data/quorline-code/threads";
  std::filesystem::create_directories(threads);
  qc::AppState state;
  for (int p = 0; p < kProjects; ++p) {
    const std::filesystem::path folder = root / ("project-" + std::to_string(p));
    std::filesystem::create_directories(folder);
    state.projects.push_back({folder, "Project " + std::to_string(p), std::uint64_t(p)});
  }
  qc::save_app_state(state);
  for (int i = 0; i < kThreads; ++i) {
    qc::SavedThread t = qc::test::bench_thread(std::size_t(i), state.projects[std::size_t(i % kProjects)].path.string(), 1);
    t.archived = true;
    t.updated = 1'700'000'000'000ull - std::uint64_t(i) * 60'000;
    t.created = t.updated - 86'400'000;
    qc::test::write_text(threads / (t.id + ".json"), *t.serialize().bytes);
  }
  qc::jobs::Jobs jobs;
  qc::WorkspaceServices services = qc::WorkspaceServices::defaults(jobs);
  services.tick_interval_ms = 0;
  services.session_services = [&jobs] {
    qc::SessionServices ss = qc::SessionServices::defaults();
    ss.jobs = &jobs;
    return ss;
  };
  qc::Workspace workspace(std::nullopt, std::move(services));
  workspace.start();
  while (!workspace.is_ready()) jobs.wait_idle();
  if (workspace.archived_threads().size() != std::size_t(kThreads)) {
    std::fprintf(stderr, "%zu archived threads, not %d\n", workspace.archived_threads().size(), kThreads);
    return 1;
  }

  qc::modules::ModuleHost pages;
  qc::test::add_settings_page_modules(pages);
  qc::ui::SettingsViewServices vs;
  vs.workspace = &workspace;
  vs.jobs = &jobs;
  vs.modules = &pages;
  qc::ui::SettingsView view(std::move(vs));
  view.open();
  QQmlEngine engine;
  QString error;
  std::unique_ptr<QObject> root_object = qc::test::settings_window_scene(engine, &view, &error);
  auto* window = qobject_cast<QQuickWindow*>(root_object.get());
  if (!window) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  g_incubation = window->incubationController();
  qc::test::FrameClock clock(window);
  clock.next_frame();
  // The pointer over the page, where a wheel that scrolls it is: the window's hover pass on each
  // frame goes there.
  {
    const QPointF at(window->width() * 0.6, window->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
  }
  clock.next_frame();

  if (qEnvironmentVariableIsSet("DIAG")) {
    QElapsedTimer t; t.start();
    std::vector<qc::ui::ArchivedEntry> entries;
    for (const auto& [project, session] : workspace.archived_threads())
      entries.push_back({session->title, workspace.projects()[project].name, session->provider, session->updated, session->created, session});
    const double list_us = t.nsecsElapsed() / 1000.0; t.restart();
    auto secs = qc::ui::archive_sections(entries, 1'700'000'000'000ull);
    const double build_us = t.nsecsElapsed() / 1000.0; t.restart();
    qc::ui::SettingsSectionList detached; detached.set_sections(std::move(secs));
    const double set_us = t.nsecsElapsed() / 1000.0; t.restart();
    view.render();
    const double render_us = t.nsecsElapsed() / 1000.0;
    std::printf("diag: listing %.0f us, sections %.0f us, set %.0f us, a render of General %.0f us\n", list_us, build_us, set_us, render_us);
  }
  if (qEnvironmentVariableIsSet("PERF_RENDER")) {
    view.showPage("archive");
    for (int k = 0; k < 300; ++k) view.render();
    return 0;
  }
  if (qEnvironmentVariableIsSet("PERF_OPEN")) {
    for (int k = 0; k < 15; ++k) {
      step_us(clock, [&] { view.showPage("archive"); });
      step_us(clock, [&] { view.showPage("general"); });
    }
    return 0;
  }
  std::function<QQuickItem*(QQuickItem*, const QString&)> find_named = [&](QQuickItem* at,
                                                                          const QString& name) -> QQuickItem* {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find_named(child, name)) return found;
    return nullptr;
  };
  auto find = [&](QQuickItem* at) { return find_named(at, QStringLiteral("settings-scroll")); };
  int opened_rows = 0;
  int touched = 0;
  const int group_rows = kThreads / kProjects;
  // One round: from the General page to the Archive page, a few viewports down, on to the page's
  // end a viewport at a time (with the opening, what reading the whole page costs), then one
  // unarchive in the middle of the listing.
  std::vector<double> scroll_frames;  // the scroll steps' frames to the end of their render
  std::vector<double> scroll_framed;  // the scroll steps, each with its own frame to its polish
  std::vector<double> scroll_synced;  // the same steps to their frame's sync
  std::vector<double> scroll_steps;  // the steps back to back alone, each with its layout, per step
  auto our_round = [&]() -> std::array<double, 4> {
    step_us(clock, [&] { view.showPage("general"); });
    if (QQuickItem* list = find(window->contentItem())) {
      list->setProperty("contentY", list->property("originY"));
      clock.next_frame();
    }
    const double open_us = step_us(clock, [&] { view.showPage("archive"); });
    opened_rows = 0;
    for (int s = 0; s < view.section_list().count(); ++s) opened_rows += int(view.section_list().rows(s).size());
    QQuickItem* list = find(window->contentItem());
    double framed_total = 0;
    double frames_total = 0;
    double synced_total = 0;
    for (int k = 0; k < kScrolls && list; ++k) {
      const double step = step_us(clock, [&] { list->setProperty("contentY", list->property("contentY").toDouble() + 800); });
      framed_total += step;
      frames_total += g_frame_us;
      synced_total += g_synced_us;
      if (qEnvironmentVariableIsSet("DIAG") && k < 3)
        std::printf("diag: a scroll step %.0f us: its change %.0f us, the frame to its polish %.0f us\n", step, g_change_us,
                    step - g_change_us);
    }
    scroll_frames.push_back(kScrolls ? frames_total / kScrolls : 0);
    scroll_framed.push_back(kScrolls ? framed_total / kScrolls : 0);
    scroll_synced.push_back(kScrolls ? synced_total / kScrolls : 0);
    double through_us = open_us + framed_total;
    for (int k = 0; k < 200 && list; ++k) {
      const double before = list->property("contentY").toDouble();
      through_us += step_us(clock, [&] {
        list->setProperty("contentY", std::min(before + 800, list->property("contentHeight").toDouble() +
                                                                 list->property("originY").toDouble() - list->height()));
      });
      if (list->property("contentY").toDouble() <= before) break;
    }
    // The steps as Chromium's run: back to back from the page's top (put there just before,
    // with no frame between), each a scroll and a look at the layout (the view's pending polish
    // done at once, as reading a box's place lays the page out there), then the one frame they
    // asked for, its work to its polish counted with them.
    double scroll_total = 0;
    if (list) {
      QQuickItem* rows = find_named(window->contentItem(), QStringLiteral("archive-rows"));
      const double end = list->property("contentY").toDouble();
      list->setProperty("contentY", list->property("originY"));
      if (rows) rows->ensurePolished();
      scroll_total = step_us(clock, [&] {
        for (int k = 0; k < kScrolls; ++k) {
          list->setProperty("contentY", list->property("contentY").toDouble() + 800);
          if (rows) rows->ensurePolished();
        }
      });
      scroll_steps.push_back(g_change_us / kScrolls);
      if (qEnvironmentVariableIsSet("DIAG"))
        std::printf("diag: %d scroll steps back to back %.0f us: the steps %.0f us, their frame to its polish %.0f us\n",
                    kScrolls, scroll_total, g_change_us, scroll_total - g_change_us);
      // Back at the page's end for the unarchive, as before.
      list->setProperty("contentY", end);
      clock.next_frame();
    }
    const int gone = int(workspace.archived_threads().size()) / 2;
    qint64 t0 = 0, t_ws = 0, t_render = 0, t_end = 0;
    const auto ws_seen = QObject::connect(&workspace, &qc::Workspace::changed, [&] { if (!t_ws) t_ws = clock.now(); });
    const auto view_seen = QObject::connect(&view, &qc::ui::SettingsView::changed, [&] { t_render = clock.now(); });
    const double unarchive_us = step_us(clock, [&] {
      t0 = clock.now();
      view.pressButton(QStringLiteral(":%1").arg(gone), QStringLiteral("unarchive-thread:%1").arg(gone));
      t_end = clock.now();
    });
    QObject::disconnect(ws_seen);
    QObject::disconnect(view_seen);
    if (qEnvironmentVariableIsSet("DIAG"))
      std::printf("diag: a round's unarchive: %.0f us: the workspace's until its change %.0f us, then the render %.0f us, "
                  "then %.0f us\n",
                  unarchive_us, double(t_ws - t0) / 1000.0, double(t_render - t_ws) / 1000.0, double(t_end - t_render) / 1000.0);
    touched = view.touched_since_event();
    return {open_us, kScrolls ? scroll_total / kScrolls : 0, unarchive_us, through_us};
  };
  if (qEnvironmentVariableIsSet("DIAG")) {
    view.showPage("archive");
    std::vector<double> renders;
    for (int k = 0; k < 21; ++k) {
      QElapsedTimer t;
      t.start();
      view.render();
      renders.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::printf("diag: a render of the archive, nothing changed: %.0f us (median of 21)\n", median(renders));
    {
      int renders_seen = 0;
      const auto counting = QObject::connect(&view, &qc::ui::SettingsView::changed, [&renders_seen] { ++renders_seen; });
      const int gone = int(workspace.archived_threads().size()) / 2;
      view.pressButton(QStringLiteral(":%1").arg(gone), QStringLiteral("unarchive-thread:%1").arg(gone));
      QObject::disconnect(counting);
      std::printf("diag: one unarchive rendered the page %d times\n", renders_seen);
      clock.next_frame();
    }
    for (int k = 0; k < 3; ++k) {
      const int gone = int(workspace.archived_threads().size()) / 2;
      QElapsedTimer t;
      t.start();
      qc::Session* session = workspace.archived_threads()[std::size_t(gone)].second;
      workspace.thread_actions().restore_archived_thread(session);
      const double workspace_us = double(t.nsecsElapsed()) / 1000.0;
      t.restart();
      view.render();
      const double render_us = double(t.nsecsElapsed()) / 1000.0;
      const auto phases = clock.next_frame();
      std::printf("diag: an unarchive: the workspace's %.0f us (its signals' renders with it), a render %.0f us, the "
                  "frame's polish %.0f us\n",
                  workspace_us, render_us, phases ? double(phases->first) / 1000.0 : -1.0);
    }
  }
  if (qEnvironmentVariableIsSet("PERF_UNARCHIVE")) {
    view.showPage("archive");
    clock.next_frame();
    // PERF_UNARCHIVE=end: from the page's end, as a round does.
    if (qgetenv("PERF_UNARCHIVE") == "end")
      if (QQuickItem* list = find(window->contentItem())) {
        for (int k = 0; k < 200; ++k) {
          const double before = list->property("contentY").toDouble();
          list->setProperty("contentY", std::min(before + 800, list->property("contentHeight").toDouble() +
                                                                   list->property("originY").toDouble() - list->height()));
          clock.next_frame();
          if (list->property("contentY").toDouble() <= before) break;
        }
      }
    std::vector<double> steps;
    for (int k = 0; k < 300; ++k) {
      const int gone = int(workspace.archived_threads().size()) / 2;
      steps.push_back(step_us(clock, [&] {
        view.pressButton(QStringLiteral(":%1").arg(gone), QStringLiteral("unarchive-thread:%1").arg(gone));
      }));
    }
    std::printf("an unarchive: %.0f us (median of %zu)\n", median(steps), steps.size());
    return 0;
  }
  // PERF_STEPS=n: n scroll steps on the open page, for perf.
  if (qEnvironmentVariableIsSet("PERF_STEPS")) {
    view.showPage("archive");
    clock.next_frame();
    QQuickItem* list = find(window->contentItem());
    std::vector<double> steps, frames;
    for (int k = 0; list && k < qEnvironmentVariableIntValue("PERF_STEPS"); ++k) {
      steps.push_back(step_us(clock, [&] { list->setProperty("contentY", double((k % 40) * 800)); }));
      frames.push_back(g_frame_us);
    }
    if (!steps.empty())
      std::printf("a scroll step: %.0f us, its frame to the end of its render %.0f us (medians of %zu)\n", median(steps),
                  median(frames), steps.size());
    return 0;
  }
  if (qEnvironmentVariableIsSet("PERF_SCROLL")) {
    const int rounds = std::max(5, qEnvironmentVariableIntValue("PERF_SCROLL"));
    for (int k = 0; k < rounds; ++k) our_round();
    return 0;
  }
  const QString pattern = QStringLiteral("open=([0-9.]+) scroll=([0-9.]+) unarchive=([0-9.]+) through=([0-9.]+)");
  auto chrome_round = [&]() -> std::optional<std::array<double, 4>> {
    const auto found = qc::test::chromium_page_result(dir.path(), archive_html(), pattern);
    if (!found) return std::nullopt;
    const auto m = QRegularExpression(pattern).match(*found);
    return std::array<double, 4>{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble()};
  };
  our_round();  // warm-up, not counted (Chromium warms up inside its page)
  scroll_frames.clear();
  scroll_framed.clear();
  scroll_synced.clear();
  scroll_steps.clear();
  std::array<std::vector<double>, 4> ours, theirs;
  for (int r = 0; r < kRounds; ++r) {
    const auto o = our_round();
    for (int k = 0; k < 4; ++k) ours[std::size_t(k)].push_back(o[std::size_t(k)]);
    if (const auto c = chrome_round())
      for (int k = 0; k < 4; ++k) theirs[std::size_t(k)].push_back((*c)[std::size_t(k)]);
  }
  const std::size_t left = workspace.archived_threads().size();
  std::optional<std::array<double, 4>> chrome;
  if (!theirs[0].empty())
    chrome = std::array<double, 4>{median(theirs[0]), median(theirs[1]), median(theirs[2]), median(theirs[3])};
  const double open_us = median(ours[0]), scroll_us = median(ours[1]), unarchive_us = median(ours[2]),
               through_us = median(ours[3]);
  std::printf("platform %s, %d archived threads in %d projects (%d rows in the page's model), median of %d rounds\n",
              qPrintable(QGuiApplication::platformName()), kThreads, kProjects, opened_rows, kRounds);
  auto line = [&](const char* what, double mine, std::optional<double> reference) {
    std::printf("%-30s %8.1f us", what, mine);
    if (reference) std::printf("; Chromium %8.1f us, ratio %.2f (goal < 1)", *reference, mine / *reference);
    std::printf("\n");
  };
  line("open:", open_us, chrome ? std::optional((*chrome)[0]) : std::nullopt);
  line("scroll:", median(scroll_steps), chrome ? std::optional((*chrome)[1]) : std::nullopt);
  // Ours with the frame the steps asked for, against Chromium's steps without theirs: no goal.
  std::printf("%-30s %8.1f us", "  with the frame after them:", scroll_us);
  if (chrome) std::printf(" (to its polish; Chromium's frame not counted: %.2f, no goal)", scroll_us / (*chrome)[1]);
  std::printf("\n");
  line("unarchive:", unarchive_us, chrome ? std::optional((*chrome)[2]) : std::nullopt);
  line("open, then scroll to the end:", through_us, chrome ? std::optional((*chrome)[3]) : std::nullopt);
  // A step with a frame of its own (the window's per-frame pass over its hover items included),
  // beside Chromium's steps each in an animation frame of its own.
  std::optional<std::pair<double, double>> chrome_framed;
  {
    const QRegularExpression framed(QStringLiteral("layout=([0-9.]+) frame=([0-9.]+)"));
    if (const auto found = qc::test::chromium_frames_result(dir.path(), archive_frames_html()))
      if (const auto m = framed.match(*found); m.hasMatch())
        chrome_framed = std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  std::printf("scroll, each step in a frame of its own:\n");
  line("  to layout:", median(scroll_framed), chrome_framed ? std::optional(chrome_framed->first) : std::nullopt);
  line("  to the frame's end (sync):", median(scroll_synced),
       chrome_framed ? std::optional(chrome_framed->second) : std::nullopt);
  std::printf("%-30s %8.1f us (our frame of a step from its start to the end of its render, painting included)\n",
              "  our frame on screen:", median(scroll_frames));
  std::printf("the unarchives left %zu archived; the last one's render touched %d rows and sections (its group holds %d rows; "
              "the rows after it in the listing take the index before theirs)\n",
              left, touched, group_rows);
  if (!chrome) std::printf("headless Chromium gave no figures\n");
  if (!chrome_framed) std::printf("headless Chromium gave no figures with frames\n");
  jobs.wait_idle();
  return 0;
}
