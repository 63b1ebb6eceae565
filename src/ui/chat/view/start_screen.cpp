#include "ui/chat/view/start_screen.h"


#include "workspace/project_labels.h"
#include "session/session.h"
#include "timeline/timeline_helpers.h"
#include "ui/chat/view/chat_view.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc::chat {

StartScreenFacts start_screen_facts(const WorkspaceProjects& projects, const std::string& folder,
                                    const std::optional<std::string>& host) {
  StartScreenFacts f;
  if (const ProjectEntry* own = projects.find(folder, host)) {
    f.project_label = own->name;
    f.scratch = own->is_scratch;
  } else {
    f.project_label = display_path(folder, host.has_value());
  }
  f.scratch_checked = f.scratch;
  for (const ProjectEntry& e : projects.entries) {
    if (e.is_scratch) continue;
    ProjectMenuEntry m;
    m.label = e.environment_label ? e.name + " \u00b7 " + *e.environment_label : e.name;
    m.path = e.path;
    m.host = e.environment;
    m.checked = same_path(e.path, folder) && e.environment == host;
    f.entries.push_back(std::move(m));
  }
  return f;
}

StartScreenModel::StartScreenModel(QObject* parent) : QObject(parent) {}

QObject* StartScreenModel::workspace_object() const { return workspace_; }
void StartScreenModel::set_workspace_object(QObject* o) {
  auto* ws = qobject_cast<Workspace*>(o);
  if (ws == workspace_) return;
  QObject::disconnect(workspace_conn_);
  workspace_ = ws;
  if (ws) workspace_conn_ = connect(ws, &Workspace::changed, this, &StartScreenModel::changed);
  emit changed();
}
QObject* StartScreenModel::session_object() const { return session_; }
void StartScreenModel::set_session_object(QObject* o) {
  session_ = qobject_cast<Session*>(o);
  emit changed();
}
QObject* StartScreenModel::view_object() const { return view_; }
void StartScreenModel::set_view_object(QObject* o) {
  view_ = qobject_cast<ChatView*>(o);
  emit changed();
}

StartScreenFacts StartScreenModel::facts() const {
  if (!session_) return {};
  std::optional<std::string> host;
  WorkspaceProjects projects;
  if (workspace_) {
    projects = workspace_->project_entries();
    if (auto p = workspace_->project_of(session_)) host = workspace_->projects()[*p].environment;
  }
  return start_screen_facts(projects, session_->project, host);
}

QString StartScreenModel::headline() const {
  return facts().scratch ? QStringLiteral("What should we work on?") : QStringLiteral("What should we build in\u00a0");
}

QList<ProjectMenuRow> StartScreenModel::menu_rows() const {
  const StartScreenFacts f = facts();
  QList<ProjectMenuRow> rows;
  rows.append({QStringLiteral("scratch"), false, QStringLiteral("No project"), QStringLiteral("message-square-dashed"),
               f.scratch_checked, QString(), QString()});
  for (const auto& e : f.entries)
    rows.append({QStringLiteral("project"), false, QString::fromStdString(e.label), QString(), e.checked,
                 QString::fromStdString(e.path), e.host ? QString::fromStdString(*e.host) : QString()});
  rows.append({QStringLiteral("separator"), true, QString(), QString(), false, QString(), QString()});
  rows.append({QStringLiteral("add"), false, QStringLiteral("Add project"), QStringLiteral("folder-plus"), false, QString(),
               QString()});
  return rows;
}

void StartScreenModel::chooseMenuRow(int index) {
  const QList<ProjectMenuRow> rows = menu_rows();
  if (index < 0 || index >= rows.size()) return;
  const ProjectMenuRow& row = rows[index];
  if (row.kind == QLatin1String("scratch")) startWithoutProject();
  else if (row.kind == QLatin1String("project")) moveToProject(row.path, row.host);
  else if (row.kind == QLatin1String("add")) addProject();
}

void StartScreenModel::continue_in(std::size_t project) {
  // Only a thread nothing was sent in yet continues elsewhere (a start-up notice is no message).
  if (!workspace_ || !session_ || session_->has_first_message()) return;
  CarriedDraft draft;
  if (view_) {
    draft.text = view_->composer().text();
    draft.attachments = view_->composer().attachments();
  }
  // The thread must be the one shown: the workspace continues its active thread.
  if (workspace_->active() != session_) return;
  Session* before = session_;
  Session* made = workspace_->continue_draft_in(project, std::move(draft));
  // The draft went on with the new thread; a refused move keeps it here.
  if (made && made != before && view_) view_->composer().clear_draft();
}

void StartScreenModel::moveToProject(const QString& path, const QString& host) {
  if (!workspace_) return;
  const std::string p = path.toStdString();
  const std::optional<std::string> h = host.isEmpty() ? std::nullopt : std::optional(host.toStdString());
  const auto& projects = workspace_->projects();
  for (std::size_t i = 0; i < projects.size(); ++i)
    if (same_path(projects[i].path, p) && projects[i].environment == h) return continue_in(i);
}

void StartScreenModel::startWithoutProject() {
  if (!workspace_) return;
  const auto& dir = workspace_->services().scratch_dir;
  const auto scratch = dir ? dir() : scratch_dir();
  if (!scratch) return;
  continue_in(workspace_->ensure_project(scratch->string(), "No project"));
}

void StartScreenModel::addProject() { emit addProjectRequested(); }

}  // namespace qc::chat
