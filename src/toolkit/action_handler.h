#pragma once
// Handlers of actions attached to items, and delivering an action along the focus path.
#include <functional>

#include <QObject>

#include "toolkit/action.h"

class QQuickItem;

namespace qc::toolkit {

// Answers true when it handled the action, false to pass it on.
using ActionHandlerFn = std::function<bool(const Action&)>;

// A C++ handler on `item` for the action type `action`; it is dropped with the item and is
// skipped once `context` (when given) has been destroyed.
void add_action_handler(QQuickItem* item, ActionTypeId action, QObject* context, ActionHandlerFn fn);

template <typename A>
void on_action(QQuickItem* item, QObject* context, std::function<bool()> fn) {
  add_action_handler(item, A::static_type_id(), context, [fn = std::move(fn)](const Action&) { return fn(); });
}

// Delivers `action` along the path from `focused` up to the root, innermost first (on each item
// its action table, then its C++ handlers), then to the application-wide listeners of
// `registry` (when given). Answers whether anything handled it.
bool deliver_action(QQuickItem* focused, const Action& action, const ActionRegistry* registry);

// True while an action is being delivered; work that must not run inside a dispatch defers itself.
bool dispatching_action();

}  // namespace qc::toolkit
