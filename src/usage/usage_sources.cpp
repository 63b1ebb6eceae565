#include "usage/usage_sources.h"

#include "catalog/catalog_entry.h"
#include "paths/home_paths.h"
#include "text/white_space.h"

namespace qc::usage {

namespace {

std::string display_name(const ProviderInstance& instance) {
  const std::string_view name = text::trim(instance.name);
  if (!name.empty()) return std::string(name);
  switch (instance.kind) {
    case Provider::Claude: return "Claude";
    case Provider::Pi: return "Pi";
    case Provider::Jcode: return "jcode";
  }
  return "Claude";
}

void add_unless_repeated(std::vector<UsageSource>& list, UsageSource source) {
  if (!list.empty() && list.back().dir == source.dir) return;
  list.push_back(std::move(source));
}

}  // namespace

UsageSources usage_sources_from_catalog(std::span<const catalog::CatalogEntry> entries, std::vector<UsageHub> hubs) {
  UsageSources sources;
  for (const auto& e : entries) {
    const ProviderInstance& instance = e.instance;
    if (instance.kind == Provider::Jcode) continue;
    const bool claude = instance.kind == Provider::Claude;
    std::string name = display_name(instance);
    if (claude && name == "Claude") name = "Claude Rido";
    const std::string_view home = text::trim(instance.home);
    UsageSource source{std::move(name), expand_home(home.empty() ? (claude ? "~/.claude" : "~/.pi/agent") : home)};
    add_unless_repeated(claude ? sources.claude : sources.pi, std::move(source));
  }
  sources.hubs = std::move(hubs);
  return sources;
}

}  // namespace qc::usage
