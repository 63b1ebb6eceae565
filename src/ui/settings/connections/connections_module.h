#pragma once
// The connections module: the settings window's Connections page and the offer of this
// device's settings to a linked host, registered once at start-up.

#include "modules/module_host.h"

namespace qc::ui::connections {

class ConnectionsModule : public modules::Module {
 public:
  std::string_view name() const override { return "connections"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::ui::connections
