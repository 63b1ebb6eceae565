#pragma once
// A linked client's settings patch, written into this machine's settings through the settings
// service (which saves them and announces the changed keys): only the shared keys globally and
// the project keys per project; the link's own settings and everything else stay this machine's.

#include <QtCore/QStringList>

#include <functional>

#include "store/settings_patch.h"

namespace qc::settings {
class SettingsService;
}

namespace qc::remote {

// The keys it changed; none when the patch changed nothing (or a value was refused).
QStringList apply_patch_from_peer(settings::SettingsService& service, const SettingsPatch& patch);

// The same, as RemoteHostServices::apply_settings_patch takes it.
std::function<void(const SettingsPatch&)> peer_patch_writer(settings::SettingsService& service);

}  // namespace qc::remote
