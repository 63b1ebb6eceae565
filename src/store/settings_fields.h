#pragma once

// Internal: the field table of Settings, shared by the record, the patches and the store.

#include <span>
#include <string_view>

#include "store/settings.h"
#include "store/settings_codec.h"

namespace qc::settings_fields {

// The 86 written fields, in written order.
std::span<const settings_codec::Field<Settings>> written();
// All 89 fields the reader knows.
std::span<const settings_codec::Field<Settings>> all();
// The field with that key, or null.
const settings_codec::Field<Settings>* find(std::string_view key);

}  // namespace qc::settings_fields
