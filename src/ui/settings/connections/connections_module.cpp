#include "ui/settings/connections/connections_module.h"

#include <QtQml/QQmlExtensionPlugin>

#include "settings/settings_service.h"
#include "ui/settings/connections/connections_feature.h"
#include "ui/settings/connections/connections_settings_page.h"
#include "ui/settings/connections/settings_offers_service.h"
#include "ui/settings/widgets/settings_page_entry.h"
#include "ui/workspace/window_feature.h"

// The page's and the offer's QML come with the module.
Q_IMPORT_QML_PLUGIN(Quorline_ConnectionsPlugin)

namespace qc::ui::connections {

void ConnectionsModule::attach(modules::ModuleHost& host) {
  auto& offers = host.emplace<SettingsOfferService>(host.find<settings::SettingsService>(), &host);
  // The remote workspace's client pump finds it by the interface it calls.
  host.add_shared<SettingsOffers>(offers);
  host.emplace<SettingsPageEntry>(connections_page_entry());
  host.emplace<WindowFeature>(WindowFeature{[&offers](const modules::ModuleHost&) -> std::unique_ptr<Feature> {
    return std::make_unique<ConnectionsFeature>(offers);
  }});
}

}  // namespace qc::ui::connections
