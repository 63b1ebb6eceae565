#pragma once
// A list model over plain records that each carry a key (a pid, an instance id, a model key).
// A new list is applied as the removals, moves, insertions and single-row changes that turn the
// shown one into it, so a view keeps the delegates of the rows that stay.
//
// `Row` gives `key()` (hashable, ==), `static role_names()`, `value(role)` and `==`.
#include <QtCore/QAbstractListModel>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qc::toolkit {

template <typename Row>
class KeyedListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    return rows_[std::size_t(index.row())].value(role);
  }
  QHash<int, QByteArray> roleNames() const override { return Row::role_names(); }

  const std::vector<Row>& rows() const { return rows_; }

  struct Touched {
    int removed = 0;
    int moved = 0;
    int inserted = 0;
    int changed = 0;
    int total() const { return removed + moved + inserted + changed; }
  };

  // Shows `rows`; a row whose key came before is left out. Answers what it took.
  Touched set_rows(std::vector<Row> rows) {
    Touched t;
    using Key = std::decay_t<decltype(rows_.front().key())>;
    {
      std::unordered_set<Key> seen;
      std::erase_if(rows, [&seen](const Row& r) { return !seen.insert(r.key()).second; });
    }
    // The common case, the same keys in the same order: only the rows that differ change.
    bool same_keys = rows.size() == rows_.size();
    for (std::size_t i = 0; same_keys && i < rows.size(); ++i) same_keys = rows[i].key() == rows_[i].key();
    if (same_keys) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows_[i] == rows[i]) continue;
        rows_[i] = std::move(rows[i]);
        emit dataChanged(index(int(i)), index(int(i)));
        ++t.changed;
      }
      return t;
    }
    std::unordered_set<Key> wanted;
    wanted.reserve(rows.size());
    for (const Row& r : rows) wanted.insert(r.key());
    // Removals, from the end so the indices ahead stay valid; neighbours go in one step.
    for (int i = int(rows_.size()) - 1; i >= 0;) {
      if (wanted.count(rows_[std::size_t(i)].key())) {
        --i;
        continue;
      }
      int first = i;
      while (first > 0 && !wanted.count(rows_[std::size_t(first - 1)].key())) --first;
      beginRemoveRows({}, first, i);
      rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
      endRemoveRows();
      t.removed += i - first + 1;
      i = first - 1;
    }
    std::unordered_map<Key, std::size_t> at;  // where a kept row stands now, for rows past `i`
    for (std::size_t i = 0; i < rows_.size(); ++i) at.emplace(rows_[i].key(), i);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Key key = rows[i].key();
      if (i < rows_.size() && rows_[i].key() == key) {
        if (!(rows_[i] == rows[i])) {
          rows_[i] = std::move(rows[i]);
          emit dataChanged(index(int(i)), index(int(i)));
          ++t.changed;
        }
        continue;
      }
      auto found = at.find(key);
      if (found == at.end()) {
        beginInsertRows({}, int(i), int(i));
        rows_.insert(rows_.begin() + std::ptrdiff_t(i), std::move(rows[i]));
        endInsertRows();
        ++t.inserted;
      } else {
        // Its place is behind `i`: find it (the map's index is only a hint once rows moved).
        std::size_t from = std::max(found->second, i + 1);
        while (from < rows_.size() && !(rows_[from].key() == key)) ++from;
        if (from >= rows_.size())
          for (from = i + 1; !(rows_[from].key() == key); ++from) {
          }
        beginMoveRows({}, int(from), int(from), {}, int(i));
        Row moving = std::move(rows_[from]);
        rows_.erase(rows_.begin() + std::ptrdiff_t(from));
        rows_.insert(rows_.begin() + std::ptrdiff_t(i), std::move(moving));
        endMoveRows();
        ++t.moved;
        if (!(rows_[i] == rows[i])) {
          rows_[i] = std::move(rows[i]);
          emit dataChanged(index(int(i)), index(int(i)));
          ++t.changed;
        }
      }
    }
    return t;
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace qc::toolkit
