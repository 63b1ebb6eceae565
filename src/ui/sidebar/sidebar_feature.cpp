#include "ui/sidebar/sidebar_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "ui/sidebar/project_removal.h"
#include "ui/workspace/frame_model.h"

Q_IMPORT_QML_PLUGIN(Quorline_SidebarPlugin)

namespace qc::sidebar {
namespace {

// Removing a project deletes its threads' history: asked first, in the danger style.
void remove_project(ui::FrameModel& frame, int project) {
  Workspace* ws = frame.workspace();
  if (!ws || project < 0) return;
  RemovalServices services;
  QPointer<ui::FrameModel> guard(&frame);
  services.ask = [guard](std::string text, std::function<void()> yes, std::function<void()> no) {
    if (guard)
      guard->confirm_dialog_model()->open(text, true, std::move(yes), std::move(no));
    else if (no)
      no();
  };
  services.cleanup_deleted_worktrees = ws->services().cleanup_deleted_worktrees;
  prompt_remove_project(*ws, static_cast<std::size_t>(project), services);
}

}  // namespace

void SidebarFeature::attach(ui::FeatureHost& host) {
  ui::FrameModel& frame = host.frame();
  Workspace* ws = frame.workspace();
  if (!ws) return;
  SidebarServices services = services_;
  QPointer<ui::FrameModel> guard(&frame);
  if (!services.toast)
    services.toast = [guard](WorkspaceToast t) {
      if (guard) guard->toast(std::move(t.kind), std::move(t.title), std::move(t.message));
    };
  // Its choices are saved through the settings service, which tells every view that follows them.
  if (settings::SettingsService* settings = host.services().settings) {
    if (!services.set_project_order)
      services.set_project_order = [settings](ProjectOrder o) {
        settings->update([o](Settings& s) { s.project_order = o; });
      };
    if (!services.set_thread_order)
      services.set_thread_order = [settings](ThreadOrder o) {
        settings->update([o](Settings& s) { s.thread_order = o; });
      };
    if (!services.step_visible_threads)
      services.step_visible_threads = [settings](int step) {
        settings->update([step](Settings& s) { settings_store::adjust_visible_threads(s, step); });
      };
    if (!services.set_grouping_override)
      services.set_grouping_override = [settings](const std::string& path, std::optional<ProjectGrouping> g) {
        settings->update([&](Settings& s) { settings_store::set_project_grouping_override(s, path, g); });
      };
  }
  if (!services.key_map) services.key_map = host.services().key_map;
  auto* model = new SidebarModel(*ws, std::move(services), &frame);
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  model_ = model;

  ui::Panel panel;
  panel.id = "sidebar";
  panel.slot = ui::Slot::SidebarColumn;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Sidebar/Sidebar.qml"));
  panel.make = [model](Session*) { return model; };
  panel.shows_running_times = true;
  host.add_panel(std::move(panel));

  using S = SidebarModel;
  QObject::connect(model, &S::customSnoozeRequested, &frame, [&frame](const QStringList& ids) {
    Workspace* w = frame.workspace();
    std::vector<std::uint64_t> keys;
    for (const QString& id : ids)
      if (Session* s = w->find_thread(id.toStdString())) keys.push_back(w->thread_key(s));
    if (!keys.empty()) frame.open_custom_snooze(std::move(keys));
  });
  QObject::connect(model, &S::removeProjectRequested, &frame, [&frame](int project) { remove_project(frame, project); });
  QObject::connect(model, &S::addProjectRequested, &frame,
                   [&frame] { emit frame.paletteRequested(QStringLiteral("new-project")); });
  // The sidebar has decided on the palette (no project, or several and no Shift): the frame opens
  // that page, whatever the grouping setting makes of the key action.
  QObject::connect(model, &S::newThreadRequested, &frame,
                   [&frame](bool direct) { frame.start_thread_or_choose_project(direct); });
  QObject::connect(model, &S::projectSettingsRequested, &frame, [&frame](int project) {
    Workspace* w = frame.workspace();
    if (project < 0 || std::size_t(project) >= w->projects().size()) return;
    emit frame.settingsRequested(QStringLiteral("General"),
                                 QString::fromStdString(w->projects()[std::size_t(project)].path));
  });
  QObject::connect(model, &S::settingsRequested, &frame,
                   [&frame] { emit frame.settingsRequested(QStringLiteral("General"), QString()); });
  QObject::connect(model, &S::contextMenuRequested, &frame, [&frame, model](const QString& id) {
    const QList<quint64> keys = model->selectedKeys();
    const std::vector<std::uint64_t> selection(keys.begin(), keys.end());
    frame.open_row_menu(model->threadKey(id), selection, model->grouped(), frame.pointer());
  });
  QObject::connect(model, &S::focusComposer, &frame, [&frame](const QString& id) { frame.focus_main_of(id); });
  QObject::connect(model, &S::revealItem, &frame, [&frame](const QString& id, int item) {
    if (item >= 0) frame.reveal_item(id.toStdString(), std::size_t(item));
  });
  // The hints follow the held keys (Ctrl alone for a moment).
  QObject::connect(&frame, &ui::FrameModel::changed, model, [&frame, model] {
    if (model->shortcut_hints() != frame.number_hints_shown()) model->set_shortcut_hints(frame.number_hints_shown());
  });
  model->set_rename_router([guard](Session& s) {
    if (guard) guard->start_rename(&s, true);
  });
  QObject::connect(&frame, &ui::FrameModel::sidebarRenameRequested, model,
                   [model](quint64 key) { model->startRenameByKey(key); });
  // Next, previous and Ctrl+digit walk the threads as the sidebar shows them.
  QPointer<SidebarModel> sidebar(model);
  frame.set_thread_order([sidebar, guard] {
    std::vector<NavEntry> order;
    if (!sidebar || !guard || !guard->workspace()) return order;
    Workspace* w = guard->workspace();
    for (Session* s : sidebar->thread_order())
      if (const auto p = w->project_of(s)) order.push_back({*p, w->thread_key(s)});
    return order;
  });
  // Leaves the page in front, shows the sidebar and puts the keys into its search field.
  host.on_action<actions::FocusSearch>([&frame, model] {
    frame.close_page();
    frame.window_state().set_sidebar_open(true);
    // The field is shown by now: the redraw above updated the bindings.
    emit model->focusSearch();
    return true;
  });
}

}  // namespace qc::sidebar
