#pragma once
// Turns key presses in a window into actions: an event filter on the window that finds the
// binding for the focused item's key contexts and delivers its action along the focus path.
#include <QObject>

#include "toolkit/action.h"

class QQuickItem;
class QQuickWindow;

namespace qc::toolkit {

class KeyMap;

class KeyDispatcher : public QObject {
  Q_OBJECT

 public:
  // A child of `window`; reads `map` at every key press and ends each dispatch with the
  // application-wide listeners of `registry`. Both must outlive the window.
  KeyDispatcher(QQuickWindow* window, const KeyMap& map, const ActionRegistry& registry);

  // Delivers an action at the window's current focus; answers whether anything handled it.
  bool dispatch(const Action& action);

  // The item a key press or dispatch starts from: the active focus item, else the content item.
  QQuickItem* focus_item() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QQuickWindow* window_;
  const KeyMap& map_;
  const ActionRegistry& registry_;
};

// Installs the dispatcher on `window` once; later calls return the same one.
KeyDispatcher* install_key_dispatcher(QQuickWindow* window, const KeyMap& map, const ActionRegistry& registry);
KeyDispatcher* key_dispatcher(QQuickWindow* window);
// Dispatches at the window's focus (for the command palette and tests); false without a dispatcher.
bool dispatch_action(QQuickWindow* window, const Action& action);

}  // namespace qc::toolkit
