#pragma once
// The subagents module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc::ui {

class SubagentsModule : public modules::Module {
 public:
  std::string_view name() const override { return "subagents"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::ui
