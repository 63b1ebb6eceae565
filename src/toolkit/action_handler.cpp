#include "toolkit/action_handler.h"

#include <vector>

#include <QPointer>
#include <QQuickItem>

#include "toolkit/action_table.h"
#include "toolkit/key_context.h"

namespace qc::toolkit {
namespace {

struct CppHandler {
  ActionTypeId action;
  bool has_context = false;
  QPointer<QObject> context;
  ActionHandlerFn fn;
};

// Holds the C++ handlers of one item; a child of the item, so it goes with it.
class ItemActionHandlers : public QObject {
 public:
  explicit ItemActionHandlers(QObject* parent) : QObject(parent) {}
  std::vector<CppHandler> handlers;
};

// Without Q_OBJECT findChild<> cannot tell this type apart, so look it up by hand.
ItemActionHandlers* handlers_of(const QQuickItem* item) {
  for (QObject* child : item->children())
    if (auto* set = dynamic_cast<ItemActionHandlers*>(child)) return set;
  return nullptr;
}

int g_dispatch_depth = 0;

bool deliver_on_item(QQuickItem* item, const Action& action) {
  if (const ActionTable* table = action_table_of(item); table && table->run(action)) return true;
  if (auto* set = handlers_of(item)) {
    // Copy: a handler may add handlers while it runs.
    const std::vector<CppHandler> handlers = set->handlers;
    for (const auto& h : handlers) {
      if (h.action != action.type_id()) continue;
      if (h.has_context && !h.context) continue;
      if (h.fn(action)) return true;
    }
  }
  return false;
}

}  // namespace

void add_action_handler(QQuickItem* item, ActionTypeId action, QObject* context, ActionHandlerFn fn) {
  if (!item || !fn) return;
  auto* set = handlers_of(item);
  if (!set) set = new ItemActionHandlers(item);
  set->handlers.push_back({action, context != nullptr, context, std::move(fn)});
}

bool deliver_action(QQuickItem* focused, const Action& action, const ActionRegistry* registry) {
  ++g_dispatch_depth;
  struct Leave {
    ~Leave() { --g_dispatch_depth; }
  } leave;
  for (QQuickItem* it = focused; it; it = dispatch_parent(it))
    if (deliver_on_item(it, action)) return true;
  return registry && registry->notify_global_listeners(action);
}

bool dispatching_action() { return g_dispatch_depth > 0; }

}  // namespace qc::toolkit
