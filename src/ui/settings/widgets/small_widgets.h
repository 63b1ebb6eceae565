#pragma once
// Small pieces the settings pages share: the number stepper, the age of a moment as a short
// text, and whether a row's shown value differs from its default.
#include <QtCore/QString>

#include <chrono>
#include <cstdint>

#include "ui/settings/widgets/row_parts.h"
#include "ui/settings/widgets/settings_rows.h"

namespace qc {
struct Settings;
}

namespace qc::ui {

// A stepper's two buttons ("<id>-less", "<id>-more") each offer the number they would set:
// one step down, not below `minimum` (nor below zero), and one step up, not above `maximum`;
// each is enabled only while the value is inside the range on its side. `unit` follows the pill.
RowPart stepper_part(QString id, std::int64_t value, std::int64_t step, std::int64_t minimum, std::int64_t maximum,
                     QString unit = {});

// A row with its id, label and description (none for a null one); with `shown`, it offers its
// reset while the shown values of its keys differ from their defaults.
SettingRowData setting_row(const char* id, const char* label, const char* description, const Settings* shown = nullptr);

// "just now" under a minute, then "{m}m ago", "{h}h ago", "{d}d ago" by whole units; a moment
// in the future counts as now.
QString relative_age(std::int64_t seconds_elapsed);
QString relative_age(std::chrono::system_clock::time_point moment, std::chrono::system_clock::time_point now);

}  // namespace qc::ui
