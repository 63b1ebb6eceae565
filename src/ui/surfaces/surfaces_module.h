#pragma once
// The surfaces module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc::ui {

class SurfacesModule : public modules::Module {
 public:
  std::string_view name() const override { return "surfaces"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::ui
