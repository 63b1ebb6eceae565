// The keyed list model: any new list is reached through removals, moves, insertions and row
// changes that a view following only those signals can replay, and rows that stay keep their
// place in the model (no reset).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <algorithm>
#include <random>

#include "toolkit/keyed_list_model.h"

namespace qc::toolkit {
namespace {

struct Item {
  int id = 0;
  int v = 0;
  int key() const { return id; }
  static QHash<int, QByteArray> role_names() { return {{Qt::UserRole + 1, "itemId"}, {Qt::UserRole + 2, "v"}}; }
  QVariant value(int role) const { return role == Qt::UserRole + 1 ? QVariant(id) : role == Qt::UserRole + 2 ? QVariant(v) : QVariant(); }
  friend bool operator==(const Item&, const Item&) = default;
};

// What a view sees: a copy kept in step through the model's signals alone.
struct Mirror {
  std::vector<std::pair<int, int>> rows;
  int resets = 0;
  explicit Mirror(KeyedListModel<Item>& m) {
    auto read = [&m](int i) {
      const QModelIndex at = m.index(i);
      return std::pair<int, int>(m.data(at, Qt::UserRole + 1).toInt(), m.data(at, Qt::UserRole + 2).toInt());
    };
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this, read](const QModelIndex&, int a, int b) {
      for (int i = a; i <= b; ++i) rows.insert(rows.begin() + i, read(i));
    });
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) {
      rows.erase(rows.begin() + a, rows.begin() + b + 1);
    });
    QObject::connect(&m, &QAbstractItemModel::rowsMoved, [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
      auto r = rows[std::size_t(a)];
      rows.erase(rows.begin() + a);
      rows.insert(rows.begin() + (to > a ? to - 1 : to), r);
    });
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [this, read](const QModelIndex& a, const QModelIndex& b) {
      for (int i = a.row(); i <= b.row(); ++i) rows[std::size_t(i)] = read(i);
    });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { ++resets; });
  }
};

TEST(KeyedListModel, AnyNewListIsReachedRowByRowWithoutAReset) {
  KeyedListModel<Item> model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Mirror mirror(model);
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::vector<int> ids(30);
    for (int i = 0; i < 30; ++i) ids[std::size_t(i)] = i;
    std::shuffle(ids.begin(), ids.end(), random);
    ids.resize(std::size_t(random() % 31));
    if (round % 3 == 0) std::sort(ids.begin(), ids.end());  // the common case: a stable order
    std::vector<Item> rows;
    for (int id : ids) rows.push_back({id, int(random() % 3)});
    model.set_rows(rows);
    std::vector<std::pair<int, int>> want;
    for (const Item& r : rows) want.emplace_back(r.id, r.v);
    ASSERT_EQ(mirror.rows, want) << "round " << round;
    ASSERT_EQ(model.rows(), rows);
  }
  EXPECT_EQ(mirror.resets, 0);
}

TEST(KeyedListModel, ALaterRowOfAKeyAlreadyShownIsLeftOut) {
  KeyedListModel<Item> model;
  model.set_rows({{1, 0}, {2, 0}});
  model.set_rows({{2, 1}, {1, 0}, {2, 5}, {3, 0}, {1, 9}});
  EXPECT_EQ(model.rows(), (std::vector<Item>{{2, 1}, {1, 0}, {3, 0}}));
}

TEST(KeyedListModel, ASteadyListTouchesOnlyTheRowsThatChanged) {
  KeyedListModel<Item> model;
  model.set_rows({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  auto t = model.set_rows({{1, 0}, {2, 5}, {3, 0}, {4, 0}});
  EXPECT_EQ(t.total(), 1);
  EXPECT_EQ(t.changed, 1);
  t = model.set_rows({{1, 0}, {3, 0}, {9, 0}, {4, 0}});
  EXPECT_EQ(t.removed, 1);
  EXPECT_EQ(t.inserted, 1);
  EXPECT_EQ(t.moved, 0);
  t = model.set_rows({{4, 0}, {1, 0}, {3, 0}, {9, 0}});
  EXPECT_EQ(t.moved, 1) << "one row ahead is one move";
}

}  // namespace
}  // namespace qc::toolkit
