#include "ui/workspace/panel_list.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

#include "session/session.h"

namespace qc::ui {

PanelList::~PanelList() {
  // QML may still hold a model while the list goes: the event loop deletes the ones made here.
  for (Row& r : rows_) release(r);
}

void PanelList::release(Row& row) {
  if (row.model && row.model->parent() == this) {
    row.model->setParent(nullptr);
    row.model->deleteLater();
  }
}

int PanelList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PanelList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case IdRole: return QString::fromStdString(r.panel->id);
    case ComponentRole: return r.panel->component;
    case ModelRole: return QVariant::fromValue<QObject*>(r.model.data());
    case ShownRole: return r.shown;
    case ThreadRole: return QVariant::fromValue<QObject*>(r.thread.data());
    default: return {};
  }
}

QHash<int, QByteArray> PanelList::roleNames() const {
  return {{IdRole, "panelId"},
          {ComponentRole, "component"},
          {ModelRole, "panelModel"},
          {ShownRole, "shown"},
          {ThreadRole, "thread"}};
}

void PanelList::sync(const std::vector<Wanted>& shown, const std::function<bool(const Session*)>& alive) {
  for (int row = rowCount() - 1; row >= 0; --row) {
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (!r.made_for || (r.thread && alive(r.thread))) continue;
    beginRemoveRows({}, row, row);
    Row gone = std::move(r);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    release(gone);
  }
  for (const Wanted& w : shown) {
    const bool made = std::any_of(rows_.begin(), rows_.end(),
                                  [&](const Row& r) { return r.panel == w.panel && r.made_for == w.thread; });
    if (made) continue;
    Row r;
    r.panel = w.panel;
    r.thread = w.thread;
    r.made_for = w.thread;
    if (w.panel->make) r.model = w.panel->make(w.thread);
    if (r.model) {
      if (!r.model->parent()) r.model->setParent(this);
      QQmlEngine::setObjectOwnership(r.model.data(), QQmlEngine::CppOwnership);
    }
    beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back(std::move(r));
    endInsertRows();
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    const bool now = std::any_of(shown.begin(), shown.end(),
                                 [&](const Wanted& w) { return w.panel == r.panel && w.thread == r.made_for; });
    if (now == r.shown) continue;
    r.shown = now;
    const QModelIndex at = index(static_cast<int>(i));
    emit dataChanged(at, at, {ShownRole});
  }
}

QObject* PanelList::model_of(const Panel& panel, const Session* thread) const {
  for (const Row& r : rows_)
    if (r.panel == &panel && r.made_for == thread) return r.model.data();
  return nullptr;
}

bool PanelList::is_shown(const Panel& panel) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.panel == &panel && r.shown; });
}

}  // namespace qc::ui
