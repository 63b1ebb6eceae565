#include "toolkit/toast_model.h"

#include <QTimer>

#include "toolkit/root_view_look.h"
#include "ui/themes/palette.h"

namespace qc::toolkit {

ToastModel::ToastModel(QObject* parent) : QAbstractListModel(parent), palette_(&metal::bone()) {}

void ToastModel::set_palette(const metal::Palette* palette) {
  if (!palette || palette == palette_) return;
  palette_ = palette;
  if (count() > 0) emit dataChanged(index(0), index(count() - 1), {BorderRole});
}

int ToastModel::post(Toast toast) {
  toast.id = next_id_++;
  const int row = count();
  beginInsertRows(QModelIndex(), row, row);
  toasts_.push_back(toast);
  endInsertRows();
  emit countChanged();
  if (toast.lifetime_ms > 0) {
    const int id = toast.id;
    QTimer::singleShot(toast.lifetime_ms, this, [this, id] { dismiss(id); });
  }
  return toast.id;
}

void ToastModel::dismiss(int id) {
  for (int row = 0; row < count(); ++row) {
    if (toasts_[row].id != id) continue;
    beginRemoveRows(QModelIndex(), row, row);
    toasts_.removeAt(row);
    endRemoveRows();
    emit countChanged();
    return;
  }
}

void ToastModel::triggerAction(int id) {
  for (const Toast& t : toasts_) {
    if (t.id != id) continue;
    auto action = t.on_action;
    dismiss(id);
    if (action) action();
    return;
  }
}

int ToastModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ToastModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const Toast& t = toasts_[index.row()];
  switch (role) {
    case IdRole: return t.id;
    case KindRole: return t.kind;
    case TitleRole: return t.title;
    case MessageRole: return t.message;
    case BorderRole: return toast_border_color(t.kind, *palette_);
    case ActionIdRole: return t.action_id;
    case ActionLabelRole: return t.action_label;
    case ActionDangerRole: return t.action_danger;
    default: return {};
  }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
  return {{IdRole, "toastId"},
          {KindRole, "kind"},
          {TitleRole, "title"},
          {MessageRole, "message"},
          {BorderRole, "borderColor"},
          {ActionIdRole, "actionId"},
          {ActionLabelRole, "actionLabel"},
          {ActionDangerRole, "actionDanger"}};
}

}  // namespace qc::toolkit
