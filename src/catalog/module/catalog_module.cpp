#include "catalog/module/catalog_module.h"

#include "catalog/catalog.h"
#include "catalog/module/catalog_settings.h"
#include "catalog/module/thread_defaults.h"
#include "jobs/jobs.h"
#include "modules/after_first_frame.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_services.h"

namespace qc::catalog {

void CatalogModule::attach(modules::ModuleHost& host) {
  auto* jobs = host.find<jobs::Jobs>();
  auto* settings = host.find<settings::SettingsService>();
  if (!jobs || !settings) return;
  const Settings now = settings->snapshot();
  CatalogServices services = CatalogServices::defaults(*jobs);
  services.set_favorites = [settings](std::vector<std::string> keys) {
    settings->update([&keys](Settings& s) { s.favorites = std::move(keys); });
  };
  Catalog& catalog = host.add(std::make_unique<Catalog>(std::move(services), now.providers, now.favorites));
  link_catalog_settings(catalog, *settings);

  // The probes start the agent programs (and npm for the release checks): they wait for the
  // window's frame with the start-up thread's view. Until then every instance is "Checking".
  host.emplace<modules::AfterFirstFrame>(modules::AfterFirstFrame{[&catalog] { catalog.probe_all_providers(); }});

  WorkspaceWiring wiring;
  wiring.wire = [&catalog, settings, jobs](WorkspaceServices& s) {
    // Skips instances already being probed.
    s.probe_providers = [&catalog] { catalog.probe_all_providers(); };
    s.draft_setup = new_thread_setups([&catalog] { return &catalog; }, *settings);
    // A running Claude Rido's answer to "initialize" refreshes its instance.
    s.session_services = [base = std::move(s.session_services), &catalog, jobs] {
      SessionServices session;
      if (base) {
        session = base();
      } else {
        session = SessionServices::defaults();
        session.jobs = jobs;
      }
      session.claude_initialize_reply = [&catalog](const std::string& instance, const json::Value& reply) {
        catalog.apply_claude_initialize_reply(instance, reply);
      };
      return session;
    };
  };
  host.emplace<WorkspaceWiring>(std::move(wiring));
}

}  // namespace qc::catalog
