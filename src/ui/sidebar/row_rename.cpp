#include "ui/sidebar/row_rename.h"

#include <QQmlEngine>

#include <algorithm>
#include <utility>

#include "actions/actions.h"
#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_model.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::sidebar {

RowRename::RowRename(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {
  QQmlEngine::setObjectOwnership(&rename_actions_, QQmlEngine::CppOwnership);
  rename_actions_.on<actions::Dismiss>([this] { cancelRename(); });
}

void RowRename::startRename(const QString& id) {
  renaming_ = sidebar_.find(id);
  emit sidebar_.stateChanged();
  sidebar_.rebuild();
}

void RowRename::finishRename(const QString& text) {
  Session* s = std::exchange(renaming_, nullptr);
  emit sidebar_.stateChanged();
  if (!s) return;
  const std::string title = text.trimmed().toStdString();
  if (title != s->title) sidebar_.workspace_.thread_actions().rename_thread(s, title);  // refuses an empty title itself
  sidebar_.rebuild();
}

void RowRename::cancelRename() {
  renaming_ = nullptr;
  emit sidebar_.stateChanged();
  sidebar_.rebuild();
}

void RowRename::startRenameByKey(quint64 key) {
  if (Session* s = sidebar_.workspace_.thread_by_key(key)) startRename(QString::fromStdString(s->id));
}

void RowRename::rename_from_row(Session& thread) {
  if (router_)
    router_(thread);
  else
    startRename(toolkit::qs(thread.id));
}

QString RowRename::renaming_id() const { return renaming_ ? toolkit::qs(renaming_->id) : QString(); }

void RowRename::drop_gone(const std::vector<Session*>& live) {
  if (renaming_ && std::find(live.begin(), live.end(), renaming_) == live.end()) renaming_ = nullptr;
}

}  // namespace qc::sidebar
