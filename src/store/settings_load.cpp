#include "store/settings_load.h"

#include <sys/stat.h>

#include "json/json.h"
#include "store/read_file.h"
#include "store/settings_path.h"
#include "store/settings_save.h"
#include "text/utf8.h"

namespace qc {

SettingsLoad settings_from_text(std::string_view text) {
  SettingsLoad load;
  json::Value parsed;  // null when the text cannot be parsed
  if (qc::text::is_valid_utf8(text)) {
    if (auto read = json::read(text, json::ReadOptions{json::Duplicates::last_wins, 127}))
      parsed = std::move(*read.value);
  }

  if (auto settings = Settings::from_json(parsed)) {
    load.settings = std::move(*settings);
  } else {
    load.rejected = !text.empty();
  }

  // Both migrations depend on which keys the file held, which the record cannot tell.
  const bool has_send_shortcut = parsed.is_object() && parsed.contains("send_shortcut");
  const bool has_legacy_sidebar = parsed.is_object() && parsed.contains("legacy_sidebar");
  if (!has_send_shortcut && load.settings.send_with_ctrl_enter) load.settings.send_shortcut = SendShortcut::ModEnter;
  if (!has_legacy_sidebar) load.settings.legacy_sidebar = load.settings.group_by_project;

  load.settings.normalize();
  return load;
}

namespace {

bool regular_file_exists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

namespace settings_store {

void ensure_loaded(std::optional<Settings>& slot) {
  if (slot) return;
  const auto path = settings_path();
  std::string text;
  bool unreadable = false;
  if (path) {
    if (auto bytes = read_whole_file(*path)) {
      text = std::move(*bytes);
    } else {
      unreadable = regular_file_exists(*path);
    }
  }
  SettingsLoad load = settings_from_text(text);
  // A file the program cannot use is kept beside the original before the first save replaces
  // it, so one bad value never costs the user their providers, keys and overrides.
  if (path && (load.rejected || unreadable)) settings_save::keep_before_first_write(*path);
  slot = std::move(load.settings);
}

}  // namespace settings_store
}  // namespace qc
