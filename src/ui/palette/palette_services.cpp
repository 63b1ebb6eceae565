#include "ui/palette/palette_services.h"

#include "git/add_project.h"
#include "store/settings_store.h"

namespace qc::palette {

PaletteServices PaletteServices::defaults() {
  PaletteServices s;
  s.settings = [] { return settings_store::snapshot(); };
  s.palette_dark = [] { return settings_store::snapshot().theme_mode == ThemeMode::Dark; };
  s.find_program = [](std::string_view name) { return git::find_on_path(name); };
  return s;
}

}  // namespace qc::palette
