#include "device/link/linked_device_states.h"

#include <vector>

namespace qc::device {

LinkedDeviceStates::LinkedDeviceStates(remote::LinkedDevices& linked, DeviceWatch& watch,
                                       std::function<std::string(const std::string& host)> label)
    : linked_(linked), watch_(watch), label_(std::move(label)) {
  connection_ = QObject::connect(&linked_, &remote::LinkedDevices::changed, [this] { sync(); });
  sync();
}

LinkedDeviceStates::~LinkedDeviceStates() { QObject::disconnect(connection_); }

void LinkedDeviceStates::sync() {
  std::vector<std::string> gone;
  for (const auto& [host, value] : given_)
    if (!linked_.states().count(host)) gone.push_back(host);
  for (const auto& host : gone) {
    given_.erase(host);
    watch_.remove_remote(host);
  }
  for (const auto& [host, value] : linked_.states()) {
    const auto it = given_.find(host);
    if (it != given_.end() && it->second == value) continue;
    auto state = State::deserialize(value);
    if (!state) continue;
    given_[host] = value;
    watch_.set_remote(host, std::move(*state), label_ ? label_(host) : host);
  }
}

}  // namespace qc::device
