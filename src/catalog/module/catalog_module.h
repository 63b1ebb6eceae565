#pragma once
// The catalog module: what every configured agent offers, made from the settings and the jobs,
// kept up by the providers' settings and its probes (the first ones once the window has drawn
// the start-up thread, then at the workspace's health checks), and the source of a new thread's
// agent and model.

#include "modules/module_host.h"

namespace qc::catalog {

class CatalogModule : public modules::Module {
 public:
  std::string_view name() const override { return "catalog"; }
  // Makes the catalog when the pool has the jobs and the settings service.
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::catalog
