#pragma once
// Commands that views handle: data-less ones that key bindings produce, ones with fields that a
// part of the window sends another (the value reaches the handler), and the registry that knows
// every bindable action type by name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qc::toolkit {

using ActionTypeId = std::type_index;

class Action {
 public:
  virtual ~Action() = default;
  virtual ActionTypeId type_id() const = 0;
  virtual std::unique_ptr<Action> boxed_clone() const = 0;
  // True exactly when `other` is of the same action type.
  virtual bool partial_eq(const Action& other) const = 0;
  virtual std::string_view name() const = 0;
};

using ActionBuilder = std::unique_ptr<Action> (*)(const nlohmann::ordered_json& data);

// Base of every action type without fields: all instances of one type are interchangeable.
// A type declares `static constexpr std::string_view kName`.
template <typename Self>
class UnitAction : public Action {
 public:
  static ActionTypeId static_type_id() { return ActionTypeId(typeid(Self)); }
  ActionTypeId type_id() const override { return static_type_id(); }
  std::unique_ptr<Action> boxed_clone() const override { return std::make_unique<Self>(); }
  bool partial_eq(const Action& other) const override { return other.type_id() == type_id(); }
  std::string_view name() const override { return Self::kName; }
  // The data is not used, so building never fails.
  static std::unique_ptr<Action> build(const nlohmann::ordered_json&) { return std::make_unique<Self>(); }
};

// Base of an action type with fields: a request that carries its value to the handler
// (`ActionTable::on<A>` with a handler taking `const A&`). It is sent by code, never bound to a
// key, so it has no builder and stays out of the registry. A type declares `kName`.
template <typename Self>
class DataAction : public Action {
 public:
  static ActionTypeId static_type_id() { return ActionTypeId(typeid(Self)); }
  ActionTypeId type_id() const override { return static_type_id(); }
  std::unique_ptr<Action> boxed_clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  bool partial_eq(const Action& other) const override { return other.type_id() == type_id(); }
  std::string_view name() const override { return Self::kName; }
};

// The toolkit's built-in no-op: a binding to it masks other bindings of the same keystroke,
// so the key event reaches the focused item untouched.
struct NoAction final : UnitAction<NoAction> {
  static constexpr std::string_view kName = "toolkit::NoAction";
};

struct ActionTypeRecord {
  std::string name;
  ActionTypeId type_id = ActionTypeId(typeid(void));
  ActionBuilder build = nullptr;
  std::optional<std::string> json_schema;  // none for data-less actions
  std::vector<std::string> deprecated_aliases;
  std::optional<std::string> deprecation_message;
  std::optional<std::string> documentation;
};

template <typename A>
ActionTypeRecord unit_action_record() {
  ActionTypeRecord r;
  r.name = std::string(A::kName);
  r.type_id = A::static_type_id();
  r.build = &A::build;
  return r;
}

using ActionListenerFn = std::function<void(const Action&)>;

// Every action type by name, and the application-wide listeners of actions. One belongs to the
// application (qc::App); tests make their own. Filled on the UI thread before the first window
// opens and read-only afterwards.
class ActionRegistry {
 public:
  ActionRegistry();  // knows NoAction

  // Registering a name twice keeps the first record and answers false.
  bool add(ActionTypeRecord record);
  template <typename A>
  bool add() {
    return add(unit_action_record<A>());
  }

  const ActionTypeRecord* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // Null when no action type has that name.
  std::unique_ptr<Action> build(std::string_view name, const nlohmann::ordered_json& data) const;
  std::unique_ptr<Action> build(std::string_view name) const;  // with null data
  // Every registered name, in registration order.
  std::vector<std::string> names() const;
  const std::vector<ActionTypeRecord>& records() const { return records_; }

  // Runs for every dispatch of the action type that no item on the focus path kept (the
  // bubbling phase, after the focus path), whichever view has the focus.
  void add_global_listener(ActionTypeId action, ActionListenerFn fn);
  template <typename A>
  void add_global_listener(ActionListenerFn fn) {
    add_global_listener(A::static_type_id(), std::move(fn));
  }
  // Runs the listeners of `action` in the order added; answers whether there was any.
  bool notify_global_listeners(const Action& action) const;

 private:
  struct Listener {
    ActionTypeId action;
    ActionListenerFn fn;
  };
  std::vector<ActionTypeRecord> records_;
  std::vector<Listener> listeners_;
};

}  // namespace qc::toolkit
