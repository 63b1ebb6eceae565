#pragma once
// The remote link's module: `LinkServices` (the real ends, unless a test gives its own) and the
// terminals of mirror threads, found by the terminal feature as the pool's `RemoteTerminals`.

#include <functional>
#include <utility>

#include "modules/module_host.h"
#include "remote/link_services.h"

namespace qc::remote {

class LinkModule : public modules::Module {
 public:
  // Makes the services from the pool's jobs (null without them).
  using MakeServices = std::function<LinkServices(jobs::Jobs* jobs)>;

  LinkModule();
  explicit LinkModule(MakeServices make) : make_(std::move(make)) {}

  std::string_view name() const override { return "remote"; }
  void attach(modules::ModuleHost& host) override;

 private:
  MakeServices make_;
};

}  // namespace qc::remote
