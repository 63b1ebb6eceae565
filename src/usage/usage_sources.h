#pragma once
// The sources of the usage page, from the catalog's provider instances and the usage hubs.

#include <span>
#include <vector>

#include "store/settings_lists.h"
#include "usage/usage_records.h"

namespace qc::catalog {
struct CatalogEntry;
}

namespace qc::usage {

// One Claude or Pi source per instance, in catalog order (jcode has none): named by its display
// name ("Claude Rido" for the built-in "Claude"), its home folder trimmed and expanded (blank:
// ~/.claude or ~/.pi/agent); a source whose folder repeats the one just before it is dropped.
UsageSources usage_sources_from_catalog(std::span<const catalog::CatalogEntry> entries, std::vector<UsageHub> hubs);

}  // namespace qc::usage
