#include "ui/workspace/chat_views.h"

#include <algorithm>

#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/switch_provider.h"
#include "workspace/workspace.h"

namespace qc {

ChatViews::ChatViews(QObject* parent) : QAbstractListModel(parent) {}

int ChatViews::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(sessions_.size());
}

QVariant ChatViews::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  Session* s = sessions_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case SessionRole: return QVariant::fromValue<QObject*>(s);
    case ActiveRole: return s && s == shown_;
    default: return {};
  }
}

QHash<int, QByteArray> ChatViews::roleNames() const { return {{SessionRole, "session"}, {ActiveRole, "active"}}; }

QObject* ChatViews::workspace_object() const { return workspace_.data(); }

void ChatViews::set_workspace_object(QObject* object) { set_workspace(qobject_cast<Workspace*>(object)); }

void ChatViews::set_workspace(Workspace* workspace) {
  if (workspace_ == workspace) return;
  disconnect(changed_);
  workspace_ = workspace;
  if (workspace_) changed_ = connect(workspace_, &Workspace::changed, this, &ChatViews::sync);
  sync();
  emit workspaceChanged();
}

void ChatViews::sync() {
  const std::vector<Session*> live = workspace_ ? workspace_->threads() : std::vector<Session*>{};
  // Threads that left the workspace lose their view.
  for (int row = rowCount() - 1; row >= 0; --row) {
    Session* s = sessions_[static_cast<std::size_t>(row)];
    if (s && std::find(live.begin(), live.end(), s) != live.end()) continue;
    beginRemoveRows({}, row, row);
    sessions_.erase(sessions_.begin() + row);
    endRemoveRows();
  }
  Session* active = workspace_ ? workspace_->active() : nullptr;
  if (active && std::find(sessions_.begin(), sessions_.end(), active) == sessions_.end()) {
    beginInsertRows({}, rowCount(), rowCount());
    sessions_.emplace_back(active);
    endInsertRows();
  }
  if (shown_ != active) {
    const QPointer<Session> before = shown_;
    shown_ = active;
    for (int row = 0; row < rowCount(); ++row) {
      Session* s = sessions_[static_cast<std::size_t>(row)];
      if (s == before || s == active) emit dataChanged(index(row), index(row), {ActiveRole});
    }
  }
}

Session* ChatViews::shown(const QString& thread_id) {
  sync();  // the request may come right after the thread was opened
  if (!shown_ || QString::fromStdString(shown_->id) != thread_id) return nullptr;
  return shown_.data();
}

void ChatViews::focusComposer(const QString& thread_id) {
  if (Session* s = shown(thread_id)) emit composerFocusRequested(s);
}

void ChatViews::revealItem(const QString& thread_id, int item) {
  if (item < 0) return;
  if (Session* s = shown(thread_id)) emit itemRevealRequested(s, item);
}

void ChatViews::switchProvider(QObject* view, const QString& instance, const QString& model) {
  if (auto* v = qobject_cast<chat::ChatView*>(view)) chat::switch_provider(*v, instance.toStdString(), model.toStdString());
}

}  // namespace qc
