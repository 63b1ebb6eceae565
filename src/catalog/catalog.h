#pragma once

#include <string>
#include <vector>

#include "store/settings_lists.h"

namespace qc {

// One configured provider instance as the catalog knows it. Probe results (models,
// slash commands, account data) arrive later; until then the lists are empty.
struct CatalogEntry {
  ProviderInstance instance;
  std::vector<std::string> models;
  std::vector<std::string> commands;
  bool probed = false;
};

// The app-wide list of provider instances, in the order of the `providers` setting,
// with the favourite model keys.
class Catalog {
 public:
  Catalog(const std::vector<ProviderInstance>& providers, std::vector<std::string> favorites);

  const std::vector<CatalogEntry>& entries() const { return entries_; }
  const std::vector<std::string>& favorites() const { return favorites_; }
  std::vector<std::string> ids() const;

 private:
  std::vector<CatalogEntry> entries_;
  std::vector<std::string> favorites_;
};

// Starts a probe of every instance, in catalog order, and returns at once. The probes
// report back to the catalog later; no failure reaches the caller.
void probe_all_providers(Catalog& catalog);

}  // namespace qc
