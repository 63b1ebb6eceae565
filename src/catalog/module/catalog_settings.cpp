#include "catalog/module/catalog_settings.h"

#include "catalog/catalog.h"
#include "settings/settings_service.h"

namespace qc::catalog {

void link_catalog_settings(Catalog& catalog, settings::SettingsService& settings) {
  settings.follow(&catalog, {"providers", "model_order", "hidden_models"}, [&catalog](const QStringList& keys) {
    if (keys.contains(QLatin1String("providers"))) catalog.sync_providers_from_settings();
    // The model lists are sorted by model_order; the dropdowns leave out the hidden models.
    if (keys.contains(QLatin1String("model_order")) || keys.contains(QLatin1String("hidden_models")))
      catalog.rebuild_model_lists();
  });
}

}  // namespace qc::catalog
