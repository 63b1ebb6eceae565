#pragma once
// The chat module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc::chat {

class ChatModule : public modules::Module {
 public:
  std::string_view name() const override { return "chat"; }
  void attach(modules::ModuleHost& host) override;
};

}  // namespace qc::chat
