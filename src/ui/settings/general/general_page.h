#pragma once
// The General page: its nine sections built from the row table and the settings the window
// shows, and its controls' clicks written through the settings engine for the current scope.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "store/settings.h"
#include "ui/settings/general/general_menus.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::general {

// The page as the settings module registers it: the first of the navigation, over the pool's
// catalog; with the search's and the palette's rows of its sections.
ui::SettingsPageEntry general_page_entry();

// What a render reads beside the shown settings.
struct GeneralContext {
  std::vector<catalog::CatalogEntry> entries;
  std::vector<catalog::ModelDropdownGroup> groups;           // every enabled instance
  std::vector<catalog::ModelDropdownGroup> groups_no_jcode;  // for the text model
  bool notify_send = true;  // "notify-send" is on PATH
  bool legacy_open = false;
  QString version;
  std::uint64_t catalog_generation = 0;  // the catalog's, which `entries` and `groups` are of
};

// The menus of the renders so far, by element id, each with what it was made from: a render
// makes a menu again only when that changed, so a click on another row makes no menu (and the
// page's list compares the same strings by place).
struct GeneralMenuCache {
  std::map<QString, std::pair<std::string, DropdownMenu>> made;
};

// The descriptions chosen from the shown settings.
QString notifications_description(const Settings& shown, bool notify_send);
QString streaming_description(Streaming streaming);
QString follow_up_description(SendShortcut send);
QString background_description(BackgroundActivity activity);

struct GeneralRender {
  std::vector<ui::SettingsSectionData> sections;
  // The menus of this render by their element id, so a pick resolves to what was shown.
  std::map<QString, DropdownMenu> menus;
};
GeneralRender general_sections(const Settings& shown, const GeneralContext& context, GeneralMenuCache* cache = nullptr);

// Whether "notify-send" is on PATH, looked up again only when PATH changes.
bool notify_send_on_path();

class GeneralSettingsPage : public ui::SettingsPage {
 public:
  // `catalog` gives the model menus their groups and is probed after the update-checks switch.
  explicit GeneralSettingsPage(catalog::Catalog* catalog, QString version)
      : catalog_(catalog), version_(std::move(version)) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  bool handle(const ui::PageEvent& event, ui::PageHost& host) override;

 private:
  catalog::Catalog* catalog_;
  QString version_;
  std::map<QString, DropdownMenu> menus_;
  GeneralMenuCache menu_cache_;
};

}  // namespace qc::general
