#pragma once
// A catalog of the picker tests' instances, probed as the agents would report them (the first
// Claude instance with a few slash commands); `enabled` false turns every instance off.
#include <memory>

#include "catalog/catalog.h"
#include "ui/pickers/picker_fixture.h"

namespace qc::chat::test {

inline std::unique_ptr<catalog::Catalog> make_catalog(bool enabled = true) {
  auto entries = pickers::test::sample_entries();
  std::vector<ProviderInstance> instances;
  for (auto& e : entries) {
    if (!enabled) e.instance.enabled = false;
    instances.push_back(e.instance);
  }
  catalog::CatalogServices services;
  services.provider_instances = [instances] { return instances; };
  services.set_favorites = [](std::vector<std::string>) {};
  auto c = std::make_unique<catalog::Catalog>(services, instances, std::vector<std::string>{});
  for (auto& e : entries) {
    if (!e.instance.enabled) continue;
    catalog::ProbeData data;
    data.models = e.models;
    data.default_model = e.default_model;
    if (e.instance.id == "claude")
      data.commands = {{"model", "Choose the model", "", false}, {"review", "Review changes", "", false},
                       {"memory", "Edit memory", "", false}, {"ship-it", "Ship the branch", "", true},
                       {"tidy", "", "[path]", true}};
    c->apply_probe_report(e.instance.id, catalog::ProbeReport{data, std::nullopt});
  }
  return c;
}

}  // namespace qc::chat::test
