#pragma once
// The remote workspace as a module: its `RemoteWorkspace` in the pool (with the link's live
// state for the connections page and the linked hosts' device states), bound to the workspace
// while it lives, and this machine's threads handed to its host side as they come and go.

#include "modules/module_host.h"

namespace qc::remote {

class RemoteWorkspaceModule : public modules::Module {
 public:
  std::string_view name() const override { return "remote-workspace"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::remote
