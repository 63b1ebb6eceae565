#include "catalog/module/thread_defaults.h"

#include "catalog/catalog.h"
#include "catalog/model_choice.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "store/settings_patch.h"

namespace qc {

ThreadSetup new_thread_setup(const std::string& project, const Session* active,
                             std::span<const catalog::CatalogEntry> entries, const Settings& settings) {
  std::optional<catalog::ModelChoice> current;
  if (active)
    current = catalog::ModelChoice{active->instance, active->model,           active->fast_mode,
                                   active->provider, active->permission_mode, active->reasoning};
  const catalog::ModelDefaults defaults{settings.default_model, settings.default_reasoning, settings.default_access};
  const catalog::ModelChoice choice = catalog::default_model_choice(current, defaults, entries);
  ThreadSetup setup;
  setup.project = project;
  setup.instance = choice.instance;
  setup.provider = choice.kind;
  setup.model = choice.model;
  setup.fast_mode = choice.fast_mode;
  setup.permission_mode = choice.permission_mode;
  setup.reasoning = choice.reasoning;
  return setup;
}

std::function<ThreadSetup(const std::string& project, const Session* active)> new_thread_setups(
    std::function<const catalog::Catalog*()> catalog, const settings::SettingsService& settings) {
  return [catalog = std::move(catalog), &settings](const std::string& project, const Session* active) {
    const catalog::Catalog* c = catalog ? catalog() : nullptr;
    const auto entries = c ? std::span<const catalog::CatalogEntry>(c->entries()) : std::span<const catalog::CatalogEntry>();
    return new_thread_setup(project, active, entries, settings_for_project(settings.snapshot(), project));
  };
}

}  // namespace qc
