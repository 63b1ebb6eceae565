#pragma once
// One linked machine, "remote-1", known by the label "Studio" and connected.
#include "workspace/linked_environments.h"

namespace qc::sidebar::test {

class LinkedStudio final : public LinkedEnvironments {
 public:
  std::vector<LinkedEnvironment> environments() const override {
    return {{"remote-1", "Studio", true, std::nullopt, false, "10.0.0.2:47823"}};
  }
  void send_update_settings(const std::string&, const SettingsPatch&) override {}
  void apply_to_offered(const std::string&, const SettingsPatch&) override {}
  std::string environment_label(const std::string& id) const override { return id == "remote-1" ? "Studio" : id; }
};

}  // namespace qc::sidebar::test
