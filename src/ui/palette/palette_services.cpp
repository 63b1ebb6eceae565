#include "ui/palette/palette_services.h"

#include "git/add_project.h"
#include "store/settings_store.h"

namespace qc::palette {

void choose_theme(Settings& s, const std::string& id, bool dark) {
  (dark ? s.dark_theme : s.light_theme) = id;
  if (s.theme_mode != ThemeMode::System) s.theme_mode = dark ? ThemeMode::Dark : ThemeMode::Light;
}

PaletteServices PaletteServices::defaults() {
  PaletteServices s;
  s.settings = [] { return settings_store::snapshot(); };
  s.change_settings = [](const std::function<void(Settings&)>& change) { settings_store::update(change); };
  s.palette_dark = [] { return settings_store::snapshot().theme_mode == ThemeMode::Dark; };
  s.find_program = [](std::string_view name) { return git::find_on_path(name); };
  return s;
}

}  // namespace qc::palette
