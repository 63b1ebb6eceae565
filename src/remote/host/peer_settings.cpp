#include "remote/host/peer_settings.h"

#include "settings/settings_service.h"

namespace qc::remote {

QStringList apply_patch_from_peer(settings::SettingsService& service, const SettingsPatch& patch) {
  return service.update([&](Settings& settings) { apply_scoped_patch(settings, patch); });
}

std::function<void(const SettingsPatch&)> peer_patch_writer(settings::SettingsService& service) {
  return [&service](const SettingsPatch& patch) { apply_patch_from_peer(service, patch); };
}

}  // namespace qc::remote
