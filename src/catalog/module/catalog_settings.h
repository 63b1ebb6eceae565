#pragma once
// The settings the catalog follows, handed on from the settings service at every change of
// their keys.

namespace qc::catalog {
class Catalog;
}
namespace qc::settings {
class SettingsService;
}

namespace qc::catalog {

// providers: the catalog follows the instances; model_order, hidden_models: its model lists are
// made again.
void link_catalog_settings(Catalog& catalog, settings::SettingsService& settings);

}  // namespace qc::catalog
