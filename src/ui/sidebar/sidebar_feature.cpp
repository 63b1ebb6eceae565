#include "ui/sidebar/sidebar_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "ui/sidebar/project_removal.h"
#include "ui/sidebar/row_menus.h"
#include "ui/workspace/new_thread.h"
#include "ui/workspace/window_actions.h"

Q_IMPORT_QML_PLUGIN(Quorline_SidebarPlugin)

namespace qc::sidebar {
namespace {

// Removing a project deletes its threads' history: asked first, in the danger style. One that
// still has threads warns first; its "Delete anyway" opens the question.
void remove_project(ui::FeatureHost& host, int project, const std::function<void(WorkspaceToast)>& toast) {
  Workspace* ws = host.workspace();
  if (!ws || project < 0) return;
  RemovalServices services;
  ui::HostPointer alive(host);
  services.ask = [alive](std::string text, std::function<void()> yes, std::function<void()> no) {
    if (alive) alive->ask(text, true, std::move(yes), std::move(no));
  };
  if (toast)
    services.warn = [toast](std::string title, std::string message, std::string action, std::function<void()> act) {
      WorkspaceToast t{"warning", std::move(title), std::move(message)};
      t.button = ToastButton{"delete-anyway", std::move(action), std::move(act), true};
      toast(std::move(t));
    };
  services.cleanup_deleted_worktrees = ws->services().cleanup_deleted_worktrees;
  prompt_remove_project(*ws, static_cast<std::size_t>(project), services);
}

std::uint64_t epoch_ms(std::chrono::system_clock::time_point t) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

}  // namespace

SidebarFeature::SidebarFeature(SidebarServices services) : services_(std::move(services)) {}

SidebarFeature::~SidebarFeature() = default;

Menu SidebarFeature::row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const {
  const Workspace& ws = *host_->workspace();
  std::optional<ProjectFilter> scope;
  if (const auto& s = model_->state().project_scope) scope = ProjectFilter{s->first, s->second};
  return sidebar::row_menu(ws, thread, selection, grouped, scope);
}

void SidebarFeature::open_row_menu(std::uint64_t thread, const std::vector<std::uint64_t>& selection, bool grouped,
                                   QPointF at) {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  Session* s = ws ? ws->thread_by_key(thread) : nullptr;
  if (!s) return;
  host_->open_menu(row_menu(*s, ws->threads_by_keys(selection), grouped), at,
                   [this](const MenuAction& action) { run_row_command(action); });
}

void SidebarFeature::run_row_command(const MenuAction& action) {
  if (!host_ || !model_) return;
  if (action.command == MenuCommand::ToggleProjectFilter) {
    if (action.project) model_->toggle_project_filter(*action.project);
    return;
  }
  if (host_->run_thread_command(action) && ends_selection(action.command)) model_->clear_selection();
}

void SidebarFeature::attach(ui::FeatureHost& host) {
  host_ = &host;
  Workspace* ws = host.workspace();
  if (!ws) return;
  ui::FeatureHost* h = &host;
  SidebarServices services = services_;
  if (!services.toast)
    services.toast = [h](WorkspaceToast t) { h->show_toast(std::move(t)); };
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
  const std::function<void(WorkspaceToast)> toast = services.toast;
  model_ = std::make_unique<SidebarModel>(*ws, std::move(services));
  SidebarModel* model = model_.get();
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  // Its view state is saved with the window's own.
  host.add_state_writer([model](AppState& state) { model->state().write(state); });

  ui::Panel panel;
  panel.id = "sidebar";
  panel.slot = ui::Slot::SidebarColumn;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Sidebar/Sidebar.qml"));
  panel.make = [model](Session*) { return model; };
  panel.shows_running_times = true;
  host.add_panel(std::move(panel));

  // The custom snooze dialog over the window, for a row's menu and the header's.
  snooze_ = std::make_unique<SnoozeDialog>(
      [h](const std::vector<std::uint64_t>& threads, CustomSnoozeModel::Clock::time_point until) {
        h->run_thread_command(MenuAction{MenuCommand::SnoozeUntil, threads, std::nullopt, std::nullopt,
                                         epoch_ms(until), false});
      });
  SnoozeDialog* snooze = snooze_.get();
  QQmlEngine::setObjectOwnership(snooze, QQmlEngine::CppOwnership);
  QObject::connect(snooze, &SnoozeDialog::formChanged, snooze, [h] { h->refresh(); });
  ui::Panel dialog;
  dialog.id = "snooze-dialog";
  dialog.slot = ui::Slot::Overlay;
  dialog.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Sidebar/SnoozeLayer.qml"));
  dialog.make = [snooze](Session*) { return snooze; };
  dialog.shown = [snooze](Session*) { return snooze->is_open(); };
  host.add_panel(std::move(dialog));
  host.on_action<ui::ChooseSnoozeTime>([snooze](const ui::ChooseSnoozeTime& ask) {
    snooze->open(ask.threads);
    return true;
  });

  using S = SidebarModel;
  QObject::connect(model, &S::customSnoozeRequested, model, [h, snooze](const QStringList& ids) {
    Workspace* w = h->workspace();
    std::vector<std::uint64_t> keys;
    for (const QString& id : ids)
      if (Session* s = w ? w->find_thread(id.toStdString()) : nullptr) keys.push_back(w->thread_key(s));
    snooze->open(std::move(keys));
  });
  QObject::connect(model, &S::removeProjectRequested, model, [h, toast](int project) { remove_project(*h, project, toast); });
  QObject::connect(model, &S::addProjectRequested, model, [h] { h->trigger(ui::OpenPalette("new-project")); });
  // The sidebar has decided on the palette (no project, or several and no Shift): the frame opens
  // that page, whatever the grouping setting makes of the key action.
  QObject::connect(model, &S::newThreadRequested, model,
                   [h](bool direct) { ui::start_thread_or_choose_project(*h, direct); });
  QObject::connect(model, &S::projectSettingsRequested, model, [h](int project) {
    Workspace* w = h->workspace();
    if (!w || project < 0 || std::size_t(project) >= w->projects().size()) return;
    h->trigger(ui::OpenSettings("General", w->projects()[std::size_t(project)].path));
  });
  QObject::connect(model, &S::settingsRequested, model, [h] { h->trigger(ui::OpenSettings("General")); });
  QObject::connect(model, &S::contextMenuRequested, model, [this, h, model](const QString& id) {
    const QList<quint64> keys = model->selectedKeys();
    const std::vector<std::uint64_t> selection(keys.begin(), keys.end());
    open_row_menu(model->threadKey(id), selection, model->grouped(), h->pointer());
  });
  QObject::connect(model, &S::focusComposer, model, [h](const QString& id) {
    h->trigger(ui::FocusMainView(id.toStdString()));
  });
  QObject::connect(model, &S::revealItem, model, [h](const QString& id, int item) {
    if (item >= 0) h->trigger(ui::RevealItem(id.toStdString(), std::size_t(item)));
  });
  // The hints follow the held keys (Ctrl alone for a moment).
  host.on_frame_change(ui::FrameChange::Layout, model, [h, model] {
    if (model->shortcut_hints() != h->number_hints_shown()) model->set_shortcut_hints(h->number_hints_shown());
  });
  // A double click renames in the row, which asks the window: the header renames while the row
  // cannot be seen.
  model->rename().set_router([h](Session& s) {
    if (Workspace* w = h->workspace()) h->trigger(ui::RenameThread(w->thread_key(&s), true));
  });
  host.on_action<ui::RenameThread>([h, model](const ui::RenameThread& rename) {
    if (!rename.in_row || !h->sidebar_open() || h->page_shown()) return false;
    model->rename().startRenameByKey(rename.thread);
    return true;
  });
  // Next, previous and Ctrl+digit walk the threads as the sidebar shows them.
  QPointer<SidebarModel> sidebar(model);
  host.set_thread_order([sidebar, h] {
    std::vector<NavEntry> order;
    Workspace* w = h->workspace();
    if (!sidebar || !w) return order;
    for (Session* s : sidebar->thread_order())
      if (const auto p = w->project_of(s)) order.push_back({*p, w->thread_key(s)});
    return order;
  });
  host.on_action<ui::ShowAllProjects>([model] {
    model->show_all_projects();
    return true;
  });
  // Leaves the page in front, shows the sidebar and puts the keys into its search field.
  host.on_action<actions::FocusSearch>([h, model] {
    h->trigger(ui::ClosePage());
    h->set_sidebar_open(true);
    // The field is shown by now: the frame announced the layout above, and the bindings followed.
    emit model->focusSearch();
    return true;
  });
}

}  // namespace qc::sidebar
