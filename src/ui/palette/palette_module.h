#pragma once
// The palette module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc::palette {

class PaletteModule : public modules::Module {
 public:
  std::string_view name() const override { return "palette"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::palette
