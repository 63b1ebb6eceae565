#pragma once
// The start screen of a thread without items: the question over the composer, the project
// picker and its menu. `start_screen_facts` is the rule; `StartScreenModel` binds it for QML
// and turns the menu's choices into the workspace's actions, carrying the composer's draft
// along to the thread that continues it.

#include <QObject>
#include <QPointer>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

#include "workspace/project_entries.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::chat {

class ChatView;

struct ProjectMenuEntry {
  std::string label;  // the name, or "name · environment"
  std::string path;
  std::optional<std::string> host;
  bool checked = false;
  bool operator==(const ProjectMenuEntry&) const = default;
};

struct StartScreenFacts {
  bool scratch = false;       // the thread works in the scratch folder
  std::string project_label;  // the project's name, or its folder with "~" for home
  bool scratch_checked = false;
  std::vector<ProjectMenuEntry> entries;  // every project but the scratch one, in order
  bool operator==(const StartScreenFacts&) const = default;
};

// What the start screen shows for a thread of `folder` on `host` (none: this machine).
StartScreenFacts start_screen_facts(const WorkspaceProjects& projects, const std::string& folder,
                                    const std::optional<std::string>& host);

// A row of the project menu: "No project", a project, the separator or "Add project".
struct ProjectMenuRow {
  Q_GADGET
  QML_VALUE_TYPE(projectMenuRow)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(bool separator MEMBER separator)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool checked MEMBER checked)

 public:
  QString kind;  // "scratch", "project", "separator", "add"
  bool separator = false;
  QString label, icon;
  bool checked = false;
  QString path, host;  // a project's
  bool operator==(const ProjectMenuRow&) const = default;
};

class StartScreenModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* workspace READ workspace_object WRITE set_workspace_object NOTIFY changed)
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY changed)
  Q_PROPERTY(QObject* view READ view_object WRITE set_view_object NOTIFY changed)
  Q_PROPERTY(bool scratch READ scratch NOTIFY changed)
  Q_PROPERTY(QString headline READ headline NOTIFY changed)
  Q_PROPERTY(QString projectLabel READ project_label NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::ProjectMenuRow> menuRows READ menu_rows NOTIFY changed)

 public:
  explicit StartScreenModel(QObject* parent = nullptr);

  StartScreenFacts facts() const;
  bool scratch() const { return facts().scratch; }
  // With a project the question goes on in its link: a no-break space leads to it.
  QString headline() const;
  QString project_label() const { return QString::fromStdString(facts().project_label); }
  QList<ProjectMenuRow> menu_rows() const;

  // The menu's choices and the "or start without a project" link.
  Q_INVOKABLE void moveToProject(const QString& path, const QString& host);
  Q_INVOKABLE void startWithoutProject();
  Q_INVOKABLE void addProject();
  Q_INVOKABLE void chooseMenuRow(int index);

 signals:
  void changed();
  // The window opens the command palette in its project mode.
  void addProjectRequested();

 public:
  QObject* workspace_object() const;
  void set_workspace_object(QObject* o);
  QObject* session_object() const;
  void set_session_object(QObject* o);
  QObject* view_object() const;
  void set_view_object(QObject* o);

 private:
  void continue_in(std::size_t project);

  QPointer<Workspace> workspace_;
  QPointer<Session> session_;
  QPointer<ChatView> view_;
  QMetaObject::Connection workspace_conn_;
};

}  // namespace qc::chat
