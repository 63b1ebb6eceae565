#pragma once
// Devices over the link, both ways: the remote workspace's host side gets the device
// host (its state for a watch, its calls carried out on jobs, the configure call's flags stored
// in the settings), every change of this machine's device state goes to the watching clients and
// each device opened or closed for a thread here to every client;
// the states linked hosts send reach the device watch under their ids.

#include "modules/module_host.h"

namespace qc::device {

class DeviceLinkModule : public modules::Module {
 public:
  std::string_view name() const override { return "device-link"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::device
