#pragma once
// Key bindings: a keystroke, an action and an optional key-context predicate, and the key map
// that picks the binding a key press stands for.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/action.h"
#include "toolkit/key_context.h"
#include "toolkit/keystroke.h"

class QQmlEngine;

namespace qc::toolkit {

// A binding as written in a table; `context` empty means global.
struct KeyBindingRow {
  std::string keystroke;
  std::shared_ptr<const Action> action;
  std::string context;
};

template <typename A>
KeyBindingRow bind(std::string keystroke, std::string context = {}) {
  return {std::move(keystroke), std::make_shared<A>(), std::move(context)};
}

struct KeyBinding {
  Keystroke keystroke;
  std::shared_ptr<const Action> action;
  std::optional<KeyContextPredicate> context;
  std::string keystroke_text;
  std::string context_text;

  // On failure answers nothing and `error` names the offending keystroke or context.
  static std::optional<KeyBinding> parse(const KeyBindingRow& entry, std::string* error = nullptr);
};

// The application's key map belongs to qc::App and is read by every window's dispatcher; tests
// make their own.
class KeyMap {
 public:
  // Adds a batch after the bindings already there. All or nothing: when a row does not parse,
  // nothing is added and the answer names the row.
  std::optional<std::string> add_bindings(const std::vector<KeyBindingRow>& batch);
  const std::vector<KeyBinding>& bindings() const { return bindings_; }
  void clear() { bindings_.clear(); }

  // The binding that wins for a key press standing for `candidates`, with the focus where `chain`
  // ends: the one matching deepest in the chain (a global binding matches above the root), and
  // among equals the one bound last. Null when none matches. A winner bound to NoAction means the
  // keystroke produces no action.
  const KeyBinding* match(const std::vector<Keystroke>& candidates, const std::vector<ContextEntry>& chain) const;

  // The first binding of the action type whose context text is `context` exactly (empty: a
  // global binding); null when the action has none there.
  const KeyBinding* binding_of(ActionTypeId action, std::string_view context = {}) const;
  // Its keystroke as labels show it ("Ctrl+Shift+M", "Ctrl+,", "Esc"); empty without a binding.
  std::string shortcut_label(ActionTypeId action, std::string_view context = {}) const;
  template <typename A>
  std::string shortcut_label(std::string_view context = {}) const {
    return shortcut_label(A::static_type_id(), context);
  }

 private:
  std::vector<KeyBinding> bindings_;
};

// The label of A's binding in `context` in `keys` ("Ctrl+B"); empty when unbound or without a map.
template <typename A>
std::string shortcut_label(const KeyMap* keys, std::string_view context = {}) {
  return keys ? keys->shortcut_label<A>(context) : std::string();
}

// The key map that views made by `engine` take their shortcut labels from (the application's;
// tests give their own).
void set_engine_key_map(QQmlEngine& engine, const KeyMap* map);
// The key map of `object`'s engine; null outside an engine, or when the engine was given none.
const KeyMap* engine_key_map(const QObject* object);

}  // namespace qc::toolkit
