#pragma once
// The actions a view model handles, by type. QML puts the table on the view's item
// (`Actions.table: model.actions`), and an action reaches it while the keyboard focus lies inside
// that item; tests run it without a window.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "toolkit/action.h"

class QQuickItem;

namespace qc::toolkit {

class ActionTable : public QObject {
  Q_OBJECT

 public:
  explicit ActionTable(QObject* parent = nullptr) : QObject(parent) {}

  // The handler of action type A: `fn` returns nothing (it keeps the action) or a bool (false
  // passes the action on). A second handler of one type replaces the first.
  template <typename A, typename F>
  void on(F fn) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
      add(A::static_type_id(), [fn = std::move(fn)]() mutable {
        fn();
        return true;
      });
    else
      add(A::static_type_id(), std::function<bool()>(std::move(fn)));
  }
  void add(ActionTypeId action, std::function<bool()> fn);

  bool handles(ActionTypeId action) const;
  template <typename A>
  bool handles() const {
    return handles(A::static_type_id());
  }
  // Runs the handler of the action's type; false without one, or when it passed the action on.
  bool run(const Action& action) const;
  // The action types in the order their handlers were added.
  std::vector<ActionTypeId> actions() const;

 private:
  std::vector<std::pair<ActionTypeId, std::function<bool()>>> handlers_;
};

// `Actions.table: model.actions` on a QML item: the table that item's actions go to.
class Actions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Actions is an attached property")
  QML_ATTACHED(Actions)
  Q_PROPERTY(QObject* table READ table WRITE setTable NOTIFY tableChanged)

 public:
  explicit Actions(QObject* parent = nullptr) : QObject(parent) {}
  static Actions* qmlAttachedProperties(QObject* object) { return new Actions(object); }

  QObject* table() const { return table_; }
  // Anything but an ActionTable (or null) leaves the item without a table.
  void setTable(QObject* table);
  const ActionTable* action_table() const { return table_; }

 signals:
  void tableChanged();

 private:
  QPointer<ActionTable> table_;
};

// Puts `table` on `item` from C++ (same as the attached property).
void set_action_table(QQuickItem* item, ActionTable* table);
// The table on `item`, or null.
const ActionTable* action_table_of(const QQuickItem* item);

}  // namespace qc::toolkit
