#pragma once

// The first load of settings.json and the reading of its text.

#include <optional>
#include <string_view>

#include "store/settings.h"

namespace qc {

// What reading one settings.json text gave.
struct SettingsLoad {
  Settings settings;  // migrated and normalised
  // True when the text was not empty but could not be used, so the defaults were taken and
  // the file must be kept aside before it is replaced.
  bool rejected = false;
};

// Parses the whole text (at most 127 levels, nothing but white space around the value, no
// byte-order mark), reads the record (defaults on any failure), runs the send-key and sidebar
// migrations, which look at the keys the text held, and normalises.
SettingsLoad settings_from_text(std::string_view text);

namespace settings_store {
// Fills an empty slot from settings.json; does nothing when it holds a record. The caller
// holds the store's lock. Never fails, prints nothing, writes nothing.
void ensure_loaded(std::optional<Settings>& slot);
}  // namespace settings_store

}  // namespace qc
