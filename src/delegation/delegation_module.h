#pragma once
// The delegation module: a thread's agent delegates tasks to child threads through the
// delegation tools, which it is offered unless it is a delegated child itself.

#include <vector>

#include "delegation/delegation_rules.h"
#include "modules/module_host.h"

namespace qc::catalog {
class Catalog;
}

namespace qc {

class DelegationModule : public modules::Module {
 public:
  std::string_view name() const override { return "delegation"; }
  // Registers the tools with their handlers, the tool group for the launches and the thread
  // hooks. A test may put `DelegationServices` of its own in the pool first.
  void attach(modules::ModuleHost& host) override;
};

// The provider instances an orchestrating agent may delegate to: enabled, and not switched off
// in the catalog, with their visible models; none without a catalog.
std::vector<CapabilityInstance> usable_instances(const catalog::Catalog* catalog);

}  // namespace qc
