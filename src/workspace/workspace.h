#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

class QQuickWindow;

namespace qc {

// The root content of the main window: the holder of projects, threads, sessions and
// chat views. For now it only carries the project path it was opened with and shows an
// empty body; the workspace operations fill it.
class Workspace : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString projectPathText READ project_path_text CONSTANT)
 public:
  // `project_path` is the raw bytes from the command line, resolved or as typed.
  static Workspace* create(std::optional<std::string> project_path, QQuickWindow* window, QObject* app);

  const std::optional<std::string>& project_path() const { return project_path_; }
  QString project_path_text() const;

 private:
  Workspace(std::optional<std::string> project_path, QObject* parent);
  std::optional<std::string> project_path_;
};

// Runs synchronously when the application quits: saves what the workspace holds and
// stops what it started. Registered by Workspace::create.
void workspace_quit_handler(Workspace& workspace);

}  // namespace qc
