#pragma once
// The usage module: the settings window's Usage page, with the action and palette row that open
// it, and the usage hubs' editor on the Providers page.

#include "modules/module_host.h"

namespace qc::ui::usage {

class UsageModule : public modules::Module {
 public:
  std::string_view name() const override { return "usage"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::ui::usage
