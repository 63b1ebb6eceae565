#pragma once

#include <string>
#include <vector>

#include "store/settings_lists.h"

namespace qc {

// One configured provider instance as the catalog knows it. The lists stay empty and `probed`
// false: the probes that would fill them (models, slash commands, account data) are not built.
struct CatalogEntry {
  ProviderInstance instance;
  std::vector<std::string> models;
  std::vector<std::string> commands;
  bool probed = false;
};

// A start-up stand-in for the model catalog: the provider instances of the `providers` setting,
// in that order, with the favourite model keys, as they were when it was built. It does not yet
// probe the agent programs, know their models, reasoning levels, slash commands or account
// data, check for releases or follow later changes of the settings, and nothing reads it yet.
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

// The start-up hook for probing every instance. The probes are not built: it does nothing, and
// every entry stays unprobed.
void probe_all_providers(Catalog& catalog);

}  // namespace qc
