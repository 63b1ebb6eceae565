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

  // The handler of action type A: `fn` takes nothing or the action (`const A&`, for an action with
  // fields), and returns nothing (it keeps the action) or a bool (false passes the action on). A
  // second handler of one type replaces the first.
  template <typename A, typename F>
  void on(F fn) {
    add(A::static_type_id(), [fn = std::move(fn)](const Action& action) mutable {
      if constexpr (std::is_invocable_v<F&, const A&>) {
        const A& typed = static_cast<const A&>(action);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const A&>>) {
          fn(typed);
          return true;
        } else {
          return bool(fn(typed));
        }
      } else if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        fn();
        return true;
      } else {
        return bool(fn());
      }
    });
  }
  void add(ActionTypeId action, std::function<bool()> fn);
  // A handler that reads the action it is given (its type is `action`).
  void add(ActionTypeId action, std::function<bool(const Action&)> fn);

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
  std::vector<std::pair<ActionTypeId, std::function<bool(const Action&)>>> handlers_;
};

// `Actions.table: model.actions` on a QML item: the table that item's actions go to.
class Actions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Actions is an attached property")
  QML_ATTACHED(qc::toolkit::Actions)  // in full: QML tools find the type by its qualified name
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
