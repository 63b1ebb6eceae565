#include "catalog/catalog_entry.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "text/white_space.h"

namespace qc::catalog {

CatalogEntry new_catalog_entry(const ProviderInstance& instance) {
  CatalogEntry entry;
  entry.instance = instance;
  entry.status = instance.enabled ? ProbeStatus::checking() : ProbeStatus::off();
  return entry;
}

void rebuild_model_list(CatalogEntry& entry, const std::vector<std::string>& model_order) {
  std::vector<ModelEntry> list = entry.probed_models;
  for (const auto& custom : entry.instance.custom_models) {
    if (text::trim(custom.slug).empty()) continue;
    const bool known = std::any_of(list.begin(), list.end(), [&](const ModelEntry& m) { return m.id == custom.slug; });
    if (known) continue;
    ModelEntry model;
    model.instance = entry.instance.id;
    model.id = custom.slug;
    model.resolved = custom.slug;
    const auto name = text::trim(custom.name);
    model.display_name = name.empty() ? custom.slug : std::string(name);
    model.description = "Custom";
    model.kind = entry.instance.kind;
    list.push_back(std::move(model));
  }
  // The rank of a key is its first position in model_order; the ranks are looked up once per
  // model rather than at every comparison, which gives the same order.
  std::unordered_map<std::string, std::size_t> first_position;
  first_position.reserve(model_order.size());
  for (std::size_t i = 0; i < model_order.size(); ++i) first_position.emplace(model_order[i], i);
  constexpr auto unlisted = std::numeric_limits<std::size_t>::max();
  std::vector<std::pair<std::size_t, std::size_t>> ranks;  // rank, index in `list`
  ranks.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto found = first_position.find(model_key(list[i]));
    ranks.emplace_back(found == first_position.end() ? unlisted : found->second, i);
  }
  std::stable_sort(ranks.begin(), ranks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ModelEntry> sorted;
  sorted.reserve(list.size());
  for (const auto& [rank, index] : ranks) sorted.push_back(std::move(list[index]));
  entry.models = std::move(sorted);
}

}  // namespace qc::catalog
