#pragma once
// The usage module: the settings window's Usage page, with the action and palette row that open
// it, and the usage hubs' editor on the Providers page; the chat's usage bar behind every window
// (the Codex reading and the pace of the Claude probe), refreshed by the workspace's tick; and
// the usage hubs' keys of an older settings.json moved to secrets.json.

#include "modules/module_host.h"

namespace qc::ui::usage {

class UsageModule : public modules::Module {
 public:
  std::string_view name() const override { return "usage"; }
  // Makes the usage bar when the pool has the jobs; it reads the catalog when there is one.
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::ui::usage
