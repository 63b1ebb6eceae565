#include "toolkit/action_handler.h"
#include "core/report.h"

#include <vector>

#include <QPointer>
#include <QQmlEngine>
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

constexpr const char* kRegistryProperty = "_qc_action_registry";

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

void warn_unknown(const QObject* object, std::string_view name) {
  if (const ActionRegistry* registry = engine_action_registry(object)) registry->warn_if_unknown(name);
}

}  // namespace

void ActionHandler::setAction(const QString& action) {
  if (action == action_) return;
  action_ = action;
  warn_unknown(this, action_.toStdString());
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
  warn_unknown(item, action_name);
  auto* set = handlers_of(item);
  if (!set) set = new ItemActionHandlers(item);
  set->handlers.push_back({std::string(action_name), context != nullptr, context, std::move(fn)});
}

void set_engine_action_registry(QQmlEngine& engine, const ActionRegistry* registry) {
  engine.setProperty(kRegistryProperty, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(registry))));
}

const ActionRegistry* engine_action_registry(const QObject* qml_object) {
  const QQmlEngine* engine = qml_object ? qmlEngine(qml_object) : nullptr;
  return engine ? static_cast<const ActionRegistry*>(engine->property(kRegistryProperty).value<void*>()) : nullptr;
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
