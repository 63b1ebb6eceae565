#pragma once
// The Connections page until the remote workspace module takes it: its place in the navigation,
// its search rows and palette row, and no page object, so its stand-in line shows.
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::ui {

SettingsPageEntry connections_page_entry();

}  // namespace qc::ui
