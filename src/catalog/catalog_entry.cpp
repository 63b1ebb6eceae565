#include "catalog/catalog_entry.h"

#include <algorithm>
#include <limits>
#include <string_view>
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
  // model rather than at every comparison, which gives the same order. Only keys of this
  // instance can match, so only they are indexed.
  const std::string prefix = entry.instance.id + ":";
  std::unordered_map<std::string_view, std::size_t> first_position;
  for (std::size_t i = 0; i < model_order.size(); ++i) {
    const std::string_view key = model_order[i];
    if (key.size() >= prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
      first_position.emplace(key.substr(prefix.size()), i);
  }
  constexpr auto unlisted = std::numeric_limits<std::size_t>::max();
  std::vector<std::pair<std::size_t, std::size_t>> ranks;  // rank, index in `list`
  ranks.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto found = first_position.find(list[i].id);
    ranks.emplace_back(found == first_position.end() ? unlisted : found->second, i);
  }
  std::stable_sort(ranks.begin(), ranks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ModelEntry> sorted;
  sorted.reserve(list.size());
  for (const auto& [rank, index] : ranks) sorted.push_back(std::move(list[index]));
  entry.models = std::move(sorted);
}

}  // namespace qc::catalog
