#include "modules/module_host.h"
#include "toolkit/key_map.h"
#include "ui/settings/keybindings/key_binding_catalogue.h"
#include "ui/settings/keybindings/keybindings_settings_page.h"

namespace qc::keybindings {

ui::SettingsPageEntry keybindings_page_entry() {
  ui::SettingsPageEntry page;
  page.id = "keybindings";
  page.title = "Keybindings";
  page.icon = "icons/keyboard.svg";
  page.place = 30;
  page.search = {
      {.id = "keybindings", .title = "Keybindings", .keywords = "keyboard shortcuts hotkeys commands bindings", .order = 570},
  };
  // The bindings' rows lead to the page's section, ranked after every setting.
  for (const ui::SettingsSearchRow& row : key_binding_search_entries()) page.search.push_back(row);
  page.commands = {{.label = "Keybindings", .section = "Keybindings", .order = 280}};
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<ui::SettingsPage> {
    return std::make_unique<KeybindingsSettingsPage>(KeyBindingsSources{pool.find<toolkit::KeyMap>(), {}, {}});
  };
  return page;
}

}  // namespace qc::keybindings
