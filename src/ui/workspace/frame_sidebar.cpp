// The frame's answers to the sidebar's requests: the custom snooze dialog, removing a project,
// the settings page at a project, the new-thread and new-project palettes, the keyboard order and
// number hints, and where a double click's rename goes.
#include <QtCore/QStringList>

#include "ui/sidebar/sidebar_model.h"
#include "ui/workspace/frame_model.h"

namespace qc::ui {

FrameModel::~FrameModel() {
  // The sidebar may outlive the window's frame: it must not route renames here any more.
  if (sidebar_) sidebar_->set_rename_router(nullptr);
  if (workspace_) workspace_->set_confirm({});
}

QObject* FrameModel::sidebar_object() const { return sidebar_.data(); }

void FrameModel::set_sidebar(QObject* object) {
  auto* model = qobject_cast<sidebar::SidebarModel*>(object);
  if (model == sidebar_) return;
  for (const auto& link : sidebar_links_) disconnect(link);
  sidebar_links_.clear();
  if (sidebar_) sidebar_->set_rename_router(nullptr);
  sidebar_ = model;
  thread_order_ = nullptr;
  if (model) {
    using S = sidebar::SidebarModel;
    sidebar_links_.push_back(connect(model, &S::customSnoozeRequested, this, &FrameModel::customSnooze));
    sidebar_links_.push_back(connect(model, &S::removeProjectRequested, this, &FrameModel::removeProject));
    sidebar_links_.push_back(connect(model, &S::addProjectRequested, this, &FrameModel::addProject));
    // The sidebar has decided on the palette (no project, or several and no Shift): the frame opens
    // that page, whatever the grouping setting makes of the key action.
    sidebar_links_.push_back(
        connect(model, &S::newThreadRequested, this, [this](bool direct) { start_thread_or_choose_project(direct); }));
    sidebar_links_.push_back(connect(model, &S::projectSettingsRequested, this,
                                     [this](int project) { openProjectSettings(project, QStringLiteral("General")); }));
    // The hints follow the held keys (Ctrl alone for a moment).
    sidebar_links_.push_back(connect(this, &FrameModel::changed, model, [this] { push_hints_to_sidebar(); }));
    QPointer<S> guard(model);
    model->set_rename_router([this](Session& s) { start_rename(&s, true); });
    // Next, previous and Ctrl+digit walk the threads as the sidebar shows them.
    thread_order_ = [this, guard] {
      std::vector<NavEntry> order;
      if (!guard || !workspace_) return order;
      for (Session* s : guard->thread_order())
        if (const auto p = workspace_->project_of(s)) order.push_back({*p, workspace_->thread_key(s)});
      return order;
    };
    push_hints_to_sidebar();
  }
  emit sidebarChanged();
}

void FrameModel::push_hints_to_sidebar() {
  if (sidebar_ && sidebar_->shortcut_hints() != number_hints_shown_) sidebar_->set_shortcut_hints(number_hints_shown_);
}

void FrameModel::customSnooze(const QStringList& thread_ids) {
  if (!workspace_) return;
  std::vector<std::uint64_t> keys;
  for (const QString& id : thread_ids)
    if (Session* s = workspace_->find_thread(id.toStdString())) keys.push_back(workspace_->thread_key(s));
  if (!keys.empty()) open_custom_snooze(std::move(keys));
}

void FrameModel::openProjectSettings(int project, const QString& page) {
  if (!workspace_ || project < 0 || std::size_t(project) >= workspace_->projects().size()) return;
  settings_open_ = true;
  settings_page_ = page;
  settings_project_ = QString::fromStdString(workspace_->projects()[std::size_t(project)].path);
  emit changed();
}

void FrameModel::addProject() {
  closePalette();
  openPalette(QStringLiteral("new-project"));
}

}  // namespace qc::ui
