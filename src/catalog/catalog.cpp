#include "catalog/catalog.h"

namespace qc {

Catalog::Catalog(const std::vector<ProviderInstance>& providers, std::vector<std::string> favorites)
    : favorites_(std::move(favorites)) {
  entries_.reserve(providers.size());
  for (const auto& instance : providers) entries_.push_back(CatalogEntry{instance, {}, {}, false});
}

std::vector<std::string> Catalog::ids() const {
  std::vector<std::string> ids;
  ids.reserve(entries_.size());
  for (const auto& entry : entries_) ids.push_back(entry.instance.id);
  return ids;
}

void probe_all_providers(Catalog& catalog) {
  // The provider probes are not built yet: every entry stays without probe results.
  (void)catalog.ids();
}

}  // namespace qc
