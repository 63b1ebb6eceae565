#include "ui/settings/connections/settings_offers_service.h"

#include <algorithm>

#include "modules/module_host.h"
#include "settings/settings_environments.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "store/settings_patch.h"
#include "store/settings_store.h"

namespace qc::ui::connections {

std::string offer_not_sent_text(const std::string& label) {
  return label + " isn't connected, so its settings were not changed.";
}

void SettingsOfferService::offer_settings(const HostSettingsOffer& offer) {
  // Marked whatever follows, so the offer is never made again for this host.
  if (settings_)
    settings_->update([&](Settings& s) { settings_store::mark_remote_settings_offered(s, offer.environment_id); });
  const Settings here = settings_ ? settings_->snapshot() : settings_store::snapshot();
  std::string differences = settings_offer_differences(here, offer.offered);
  if (differences.empty() || !window_.show) return;
  SettingsOffer made{offer.environment_id, environment_settings_values(here), offer.label, std::move(differences)};
  const QString title = offer_title(made);
  window_.show(title, new SettingsOfferDialog(std::move(made), [this](const SettingsOffer& o) { use(o); }));
}

void SettingsOfferService::use(const SettingsOffer& offer) const {
  const ConnectionsStatus* status = pool_ ? pool_->find<ConnectionsStatus>() : nullptr;
  const ConnectionsSnapshot snapshot = status ? status->connections_snapshot() : ConnectionsSnapshot{};
  const bool welcomed = std::any_of(snapshot.environment_states.begin(), snapshot.environment_states.end(),
                                    [&](const EnvironmentStatus& e) {
                                      return e.host_id == offer.environment_id && e.state == EnvironmentState::Connected;
                                    });
  // A patch queued while the link is down is dropped when it reconnects, and the host would
  // never see what the offered copy here then claims.
  if (!welcomed) {
    if (window_.toast) window_.toast("error", offer_not_sent_text(offer.label));
    return;
  }
  settings::SettingsEnvironments* environments = window_.environments ? window_.environments() : nullptr;
  if (!environments) return;
  SettingsPatch patch;
  patch.values = offer.values;
  environments->update_environment_settings(offer.environment_id, patch);
}

}  // namespace qc::ui::connections
