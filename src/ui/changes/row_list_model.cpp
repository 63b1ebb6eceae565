#include "ui/changes/row_list_model.h"

namespace qc::transcript {

void RowListModel::replace_keys(QList<QString> keys, QList<QString> kinds, const QList<QVariant>* rows,
                                bool all_changed) {
  if (kinds.size() != keys.size()) kinds.clear();
  const qsizetype old_n = keys_.size(), new_n = keys.size();
  qsizetype head = 0;
  while (head < old_n && head < new_n && keys_[head] == keys[head]) ++head;
  qsizetype tail = 0;
  while (tail < old_n - head && tail < new_n - head && keys_[old_n - 1 - tail] == keys[new_n - 1 - tail]) ++tail;
  const qsizetype shift = new_n - old_n;

  // An eager list's kept rows that changed, in their places before the middle is replaced.
  auto kept = [&](qsizetype i, qsizetype from) {
    if (rows_[i] == (*rows)[from]) return;
    rows_[i] = (*rows)[from];
    emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
  };
  if (rows) {
    for (qsizetype i = 0; i < head; ++i) kept(i, i);
    for (qsizetype i = old_n - tail; i < old_n; ++i) kept(i, i + shift);
  }

  if (old_n - head - tail > 0) {
    beginRemoveRows({}, static_cast<int>(head), static_cast<int>(old_n - tail - 1));
    keys_.remove(head, old_n - head - tail);
    if (!kinds_.isEmpty()) kinds_.remove(head, old_n - head - tail);
    if (rows) rows_.remove(head, old_n - head - tail);
    endRemoveRows();
  }
  if (new_n - head - tail > 0) {
    beginInsertRows({}, static_cast<int>(head), static_cast<int>(new_n - tail - 1));
    keys_ = std::move(keys);
    kinds_ = std::move(kinds);
    if (rows) rows_ = *rows;
    endInsertRows();
  } else {
    keys_ = std::move(keys);
    kinds_ = std::move(kinds);
    if (rows) rows_ = *rows;
  }
  // Rows made on demand are told in their new places, once the maker answers for them.
  if (!rows && all_changed) {
    if (head > 0) emit dataChanged(index(0), index(static_cast<int>(head - 1)));
    if (tail > 0) emit dataChanged(index(static_cast<int>(new_n - tail)), index(static_cast<int>(new_n - 1)));
  }
  if (old_n != new_n) emit countChanged();
}

void RowListModel::apply(QList<QVariant> rows, QList<QString> keys) {
  if (make_) {
    // From made-on-demand rows to kept ones: every row is made once, in its old place.
    rows_.clear();
    for (int i = 0; i < count(); ++i) rows_.push_back(make_(i));
    make_ = nullptr;
  }
  replace_keys(std::move(keys), {}, &rows, false);
}

void RowListModel::apply_lazy(QList<QString> keys, Maker make, bool all_changed, QList<QString> kinds) {
  rows_.clear();
  // The old rows are gone with the old maker; the removals and insertions are only about places.
  make_ = std::move(make);
  replace_keys(std::move(keys), std::move(kinds), nullptr, all_changed);
}

QList<QVariant> RowListModel::rows() const {
  if (!make_) return rows_;
  QList<QVariant> out;
  for (int i = 0; i < count(); ++i) out.push_back(make_(i));
  return out;
}

int RowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  if (role == Qt::UserRole + 1) return index.row() < kinds_.size() ? kinds_[index.row()] : QString();
  if (role != Qt::UserRole) return {};
  return make_ ? make_(index.row()) : rows_[index.row()];
}

QHash<int, QByteArray> RowListModel::roleNames() const { return {{Qt::UserRole, "modelData"}, {Qt::UserRole + 1, "kind"}}; }

}  // namespace qc::transcript
