#include "toolkit/action.h"

#include <nlohmann/json.hpp>

namespace qc::toolkit {

ActionRegistry::ActionRegistry() { add<NoAction>(); }

bool ActionRegistry::add(ActionTypeRecord record) {
  if (record.name.empty() || !record.build || find(record.name)) return false;
  records_.push_back(std::move(record));
  return true;
}

const ActionTypeRecord* ActionRegistry::find(std::string_view name) const {
  for (const auto& r : records_)
    if (r.name == name) return &r;
  return nullptr;
}

std::unique_ptr<Action> ActionRegistry::build(std::string_view name, const nlohmann::ordered_json& data) const {
  const ActionTypeRecord* r = find(name);
  return r ? r->build(data) : nullptr;
}

std::unique_ptr<Action> ActionRegistry::build(std::string_view name) const {
  return build(name, nlohmann::ordered_json());
}

std::vector<std::string> ActionRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_) out.push_back(r.name);
  return out;
}

void ActionRegistry::add_global_listener(ActionTypeId action, ActionListenerFn fn) {
  if (fn) listeners_.push_back({action, std::move(fn)});
}

bool ActionRegistry::notify_global_listeners(const Action& action) const {
  bool any = false;
  // Copy: a listener may add listeners while it runs.
  const std::vector<Listener> listeners = listeners_;
  for (const auto& l : listeners) {
    if (l.action != action.type_id()) continue;
    l.fn(action);
    any = true;
  }
  return any;
}

}  // namespace qc::toolkit
