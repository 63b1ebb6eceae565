#include "toolkit/action_handler.h"
#include "core/report.h"

#include <cstdio>
#include <vector>

#include <QPointer>
#include <QQuickItem>

#include "toolkit/key_context.h"

namespace qc::toolkit {
namespace {

struct CppHandler {
  std::string action;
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

struct GlobalListener {
  std::string action;
  ActionListenerFn fn;
};

std::vector<GlobalListener>& global_listeners() {
  static std::vector<GlobalListener> listeners;
  return listeners;
}

int g_dispatch_depth = 0;

bool deliver_on_item(QQuickItem* item, const Action& action) {
  const QString name = QString::fromUtf8(action.name().data(), static_cast<qsizetype>(action.name().size()));
  for (QObject* child : item->children()) {
    if (auto* h = qobject_cast<ActionHandler*>(child); h && h->enabled() && h->action() == name)
      if (h->trigger(action)) return true;
  }
  if (auto* set = handlers_of(item)) {
    // Copy: a handler may add handlers while it runs.
    const std::vector<CppHandler> handlers = set->handlers;
    for (const auto& h : handlers) {
      if (h.action != action.name()) continue;
      if (h.has_context && !h.context) continue;
      if (h.fn(action)) return true;
    }
  }
  return false;
}

void warn_unknown(std::string_view name) {
  if (!ActionRegistry::instance().contains(name))
    report_line("no action is named " + std::string(name));
}

}  // namespace

void ActionHandler::setAction(const QString& action) {
  if (action == action_) return;
  action_ = action;
  warn_unknown(action_.toStdString());
  emit actionChanged();
}

void ActionHandler::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  emit enabledChanged();
}

bool ActionHandler::trigger(const Action& action) {
  ActionEvent event(action_);
  emit triggered(&event);
  return event.accepted();
}

void add_action_handler(QQuickItem* item, std::string_view action_name, QObject* context, ActionHandlerFn fn) {
  if (!item || !fn) return;
  warn_unknown(action_name);
  auto* set = handlers_of(item);
  if (!set) set = new ItemActionHandlers(item);
  set->handlers.push_back({std::string(action_name), context != nullptr, context, std::move(fn)});
}

void add_global_action_listener(std::string_view action_name, ActionListenerFn fn) {
  if (!fn) return;
  warn_unknown(action_name);
  global_listeners().push_back({std::string(action_name), std::move(fn)});
}

bool deliver_action(QQuickItem* focused, const Action& action) {
  ++g_dispatch_depth;
  struct Leave {
    ~Leave() { --g_dispatch_depth; }
  } leave;
  for (QQuickItem* it = focused; it; it = dispatch_parent(it))
    if (deliver_on_item(it, action)) return true;
  bool handled = false;
  const std::vector<GlobalListener> listeners = global_listeners();
  for (const auto& l : listeners) {
    if (l.action != action.name()) continue;
    l.fn(action);
    handled = true;
  }
  return handled;
}

bool dispatching_action() { return g_dispatch_depth > 0; }

}  // namespace qc::toolkit
