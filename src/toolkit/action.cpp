#include "toolkit/action.h"

#include <nlohmann/json.hpp>

namespace qc::toolkit {

ActionRegistry& ActionRegistry::instance() {
  static ActionRegistry registry;
  return registry;
}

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

}  // namespace qc::toolkit
