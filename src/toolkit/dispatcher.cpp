#include "toolkit/dispatcher.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "toolkit/action_handler.h"
#include "toolkit/key_context.h"
#include "toolkit/key_map.h"
#include "toolkit/keystroke.h"
#include "toolkit/open_popups.h"

namespace qc::toolkit {

KeyDispatcher::KeyDispatcher(QQuickWindow* window, const KeyMap& map, const ActionRegistry& registry)
    : QObject(window), window_(window), map_(map), registry_(registry) {
  setObjectName(QStringLiteral("key-dispatcher"));
  window_->installEventFilter(this);
}

QQuickItem* KeyDispatcher::focus_item() const {
  QQuickItem* item = window_->activeFocusItem();
  return item ? item : window_->contentItem();
}

bool KeyDispatcher::dispatch(const Action& action) { return deliver_action(focus_item(), action, &registry_); }

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // An open popup, menu or popover takes Escape before any binding: it closes, nothing else.
  if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      close_top_popup(window_))
    return true;
  const auto candidates = keystrokes_for_event(key->key(), key->modifiers());
  if (candidates.empty()) return false;
  QQuickItem* focused = focus_item();
  const KeyBinding* binding = map_.match(candidates, context_chain(focused));
  // No binding, or a masking one: the key goes on to the focused item as input.
  if (!binding || binding->action->type_id() == NoAction::static_type_id()) return false;
  // Unhandled actions fall through too, so a text field still gets its own ctrl-z.
  return deliver_action(focused, *binding->action, &registry_);
}

KeyDispatcher* key_dispatcher(QQuickWindow* window) {
  return window ? window->findChild<KeyDispatcher*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

KeyDispatcher* install_key_dispatcher(QQuickWindow* window, const KeyMap& map, const ActionRegistry& registry) {
  if (!window) return nullptr;
  if (KeyDispatcher* existing = key_dispatcher(window)) return existing;
  return new KeyDispatcher(window, map, registry);
}

bool dispatch_action(QQuickWindow* window, const Action& action) {
  KeyDispatcher* d = key_dispatcher(window);
  return d && d->dispatch(action);
}

}  // namespace qc::toolkit
