#include "ui/changes/row_list_model.h"

namespace qc::transcript {

void RowListModel::apply(QList<QVariant> rows, QList<QString> keys) {
  const qsizetype old_n = rows_.size(), new_n = rows.size();
  qsizetype head = 0;
  while (head < old_n && head < new_n && keys_[head] == keys[head]) ++head;
  qsizetype tail = 0;
  while (tail < old_n - head && tail < new_n - head && keys_[old_n - 1 - tail] == keys[new_n - 1 - tail]) ++tail;

  // The kept rows that changed, before the middle is replaced (their places still hold).
  auto changed_in = [&](qsizetype from, qsizetype to, qsizetype shift) {
    for (qsizetype i = from; i < to; ++i) {
      if (rows_[i] == rows[i + shift]) continue;
      rows_[i] = rows[i + shift];
      emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
    }
  };
  changed_in(0, head, 0);
  changed_in(old_n - tail, old_n, new_n - old_n);

  if (old_n - head - tail > 0) {
    beginRemoveRows({}, static_cast<int>(head), static_cast<int>(old_n - tail - 1));
    rows_.remove(head, old_n - head - tail);
    keys_.remove(head, old_n - head - tail);
    endRemoveRows();
  }
  if (new_n - head - tail > 0) {
    beginInsertRows({}, static_cast<int>(head), static_cast<int>(new_n - tail - 1));
    for (qsizetype i = head; i < new_n - tail; ++i) {
      rows_.insert(i, rows[i]);
      keys_.insert(i, keys[i]);
    }
    endInsertRows();
  }
  if (old_n != new_n) emit countChanged();
}

int RowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count() || role != Qt::UserRole) return {};
  return rows_[index.row()];
}

QHash<int, QByteArray> RowListModel::roleNames() const { return {{Qt::UserRole, "modelData"}}; }

}  // namespace qc::transcript
