#pragma once
// The sidebar module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc::sidebar {

class SidebarModule : public modules::Module {
 public:
  std::string_view name() const override { return "sidebar"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::sidebar
