#pragma once
// The device side of linked hosts as this machine's device panel reads it: each host's device
// state as it last sent it (its own machine's entry named after the environment), and the news
// that a host opened or closed a device for one of its threads here.

#include <QtCore/QObject>

#include <map>
#include <optional>
#include <string>

#include "json/json.h"
#include "remote/environment_device_links.h"

namespace qc::remote {

class LinkedDevices : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The host's state, none before its first or after the environment went.
  std::optional<json::Value> state(const std::string& environment) const;
  const std::map<std::string, json::Value>& states() const { return states_; }
  // The "hosts" entry with id "local" takes `label`; stored in place of the earlier one.
  void store(const std::string& environment, json::Value state, const std::string& label);
  // True when there was one.
  bool remove(const std::string& environment);

 signals:
  void changed();

 private:
  std::map<std::string, json::Value> states_;
};

}  // namespace qc::remote
