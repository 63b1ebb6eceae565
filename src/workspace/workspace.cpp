#include "workspace/workspace.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>

#include "toolkit/app_hooks.h"

namespace qc {

Workspace::Workspace(std::optional<std::string> project_path, QObject* parent)
    : QObject(parent), project_path_(std::move(project_path)) {}

Workspace* Workspace::create(std::optional<std::string> project_path, QQuickWindow* window, QObject* app,
                             toolkit::AppHooks& hooks) {
  auto* workspace = new Workspace(std::move(project_path), app ? app : window);
  workspace->setObjectName(QStringLiteral("workspace-entity"));
  QPointer<Workspace> guard(workspace);
  hooks.on_app_quit([guard] {
    if (guard) workspace_quit_handler(*guard);
  });
  return workspace;
}

QString Workspace::project_path_text() const {
  if (!project_path_) return {};
  return QString::fromUtf8(project_path_->data(), qsizetype(project_path_->size()));
}

void workspace_quit_handler(Workspace&) {
  // Nothing is held yet that would need saving or stopping.
}

}  // namespace qc
