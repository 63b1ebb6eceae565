#include "remote/workspace/linked_devices.h"

namespace qc::remote {

std::optional<json::Value> LinkedDevices::state(const std::string& environment) const {
  auto it = states_.find(environment);
  if (it == states_.end()) return std::nullopt;
  return it->second;
}

void LinkedDevices::store(const std::string& environment, json::Value state, const std::string& label) {
  // The host calls its own machine "local"; here it is that host.
  if (state.is_object())
    if (auto hosts = state.find("hosts"); hosts != state.end() && hosts->is_array())
      for (auto& host : *hosts)
        if (host.is_object())
          if (auto id = host.find("id"); id != host.end() && id->is_string() && id->get_ref<const std::string&>() == "local")
            host["label"] = label;
  states_[environment] = std::move(state);
  emit changed();
}

bool LinkedDevices::remove(const std::string& environment) {
  if (states_.erase(environment) == 0) return false;
  emit changed();
  return true;
}

}  // namespace qc::remote
