#pragma once
// The settings search's rows as the program registers them (every page of the settings and
// usage modules), split into the setting rows and the key-binding rows.
#include <vector>

#include "modules/module_host.h"
#include "ui/settings/keybindings/settings_search.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/widgets/settings_page_registry.h"

namespace qc::test {

inline const ui::SettingsPageRegistry& program_settings_pages() {
  static const ui::SettingsPageRegistry pages = [] {
    modules::ModuleHost pool;
    add_settings_page_modules(pool);
    return ui::SettingsPageRegistry(pool);
  }();
  return pages;
}

// The rows of one kind (0 the settings, 1 the key bindings), in their order.
inline const std::vector<settings_search::SearchEntry>& program_search_rows(std::uint8_t kind) {
  static const std::vector<settings_search::SearchEntry> all = settings_search::search_index(program_settings_pages());
  static const auto of_kind = [](std::uint8_t k) {
    std::vector<settings_search::SearchEntry> out;
    for (const auto& e : all)
      if (e.kind == k) out.push_back(e);
    return out;
  };
  static const std::vector<settings_search::SearchEntry> settings = of_kind(0), bindings = of_kind(1);
  return kind == 0 ? settings : bindings;
}

// The setting rows and then `bindings`, as the window's search field searches them.
inline std::vector<settings_search::SearchEntry> with_bindings(std::span<const settings_search::SearchEntry> bindings) {
  std::vector<settings_search::SearchEntry> out = program_search_rows(0);
  out.insert(out.end(), bindings.begin(), bindings.end());
  return out;
}

}  // namespace qc::test
