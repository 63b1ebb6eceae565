#pragma once
// The agent, model and modes a new thread starts with: the active thread's choice moved to a
// usable instance, then the project's default model, reasoning and access applied.
#include <functional>
#include <span>
#include <string>

#include "catalog/catalog_entry.h"
#include "session/session_types.h"
#include "store/settings.h"

namespace qc {

class Session;
namespace catalog {
class Catalog;
}
namespace settings {
class SettingsService;
}

// `settings` are the ones that apply to `project` (its overrides included).
ThreadSetup new_thread_setup(const std::string& project, const Session* active,
                             std::span<const catalog::CatalogEntry> entries, const Settings& settings);

// The workspace's source of new threads' setups: the catalog's entries (none without a catalog)
// and the settings as they are when a thread is made.
std::function<ThreadSetup(const std::string& project, const Session* active)> new_thread_setups(
    std::function<const catalog::Catalog*()> catalog, const settings::SettingsService& settings);

}  // namespace qc
