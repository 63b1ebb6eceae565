#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

class QQuickWindow;

namespace qc {

namespace toolkit {
class AppHooks;
}

// A start-up stand-in for the workspace, the root content of the main window. It carries the
// project path it was opened with, and the window shows an empty body. It does not yet read
// state.json or the thread files, hold projects, threads, sessions or chat views, run the
// periodic tick or save anything.
class Workspace : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString projectPathText READ project_path_text CONSTANT)
 public:
  // `project_path` is the raw bytes from the command line, resolved or as typed.
  // Its quit handler is registered with `hooks`.
  static Workspace* create(std::optional<std::string> project_path, QQuickWindow* window, QObject* app,
                           toolkit::AppHooks& hooks);

  const std::optional<std::string>& project_path() const { return project_path_; }
  QString project_path_text() const;

 private:
  Workspace(std::optional<std::string> project_path, QObject* parent);
  std::optional<std::string> project_path_;
};

// Runs synchronously when the application quits; registered by Workspace::create. The
// stand-in holds nothing, so it saves and stops nothing yet.
void workspace_quit_handler(Workspace& workspace);

}  // namespace qc
