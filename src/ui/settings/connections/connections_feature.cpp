#include "ui/settings/connections/connections_feature.h"

#include "ui/settings/connections/settings_offers_service.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::ui::connections {

namespace {
const QUrl kOfferView(QStringLiteral("qrc:/qt/qml/Quorline/Connections/SettingsOfferView.qml"));
}

ConnectionsFeature::~ConnectionsFeature() { offers_.clear_window(); }

void ConnectionsFeature::attach(FeatureHost& host) {
  HostPointer window(host);
  OfferWindow w;
  w.show = [window](const QString& title, DialogContent* content) {
    if (FeatureHost* h = window.get())
      h->show_dialog(title, 520, kOfferView, content);
    else
      delete content;
  };
  w.toast = [window](const std::string& kind, const std::string& title) {
    if (FeatureHost* h = window.get()) h->toast(kind, title);
  };
  w.environments = [window]() -> settings::SettingsEnvironments* {
    FeatureHost* h = window.get();
    Workspace* ws = h ? h->workspace() : nullptr;
    return ws ? &ws->environments() : nullptr;
  };
  offers_.set_window(std::move(w));
}

}  // namespace qc::ui::connections
