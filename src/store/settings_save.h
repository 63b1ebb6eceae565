#pragma once

// Internal: the saves of settings.json. They are serialised and ordered by the generation the
// store gave their copy, so an older record never replaces a newer one.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "store/settings.h"
#include "store/settings_store.h"

namespace qc::settings_save {

// The file at `path` could not be used at load: keep it beside itself
// ("settings.json.rejected-<ms>") before the first save replaces it.
void keep_before_first_write(const std::filesystem::path& path);

// Writes `settings` to settings.json unless a record of a later generation was written already.
// Failures go to stderr and are kept for last_error().
void save(const Settings& settings, std::uint64_t generation);

std::optional<settings_store::SaveError> last_error();

// Tests: forget the last error.
void reset();

}  // namespace qc::settings_save
