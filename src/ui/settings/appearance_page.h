#pragma once
// The Appearance page: the colour scheme and theme cards, and the "Interface" rows, built from
// this machine's settings; and what each of its controls asks to change.
#include <optional>
#include <string>
#include <vector>

#include "store/settings.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"
#include "ui/settings/widgets/settings_rows.h"
#include "ui/themes/theme_list.h"

namespace qc::ui {

// The page's id: the window draws its colour and theme cards.
inline constexpr const char* kAppearancePageId = "appearance";
// The page as the settings module registers it.
SettingsPageEntry appearance_page_entry();

struct SchemeCardData;
struct FamilyData;
template <typename Row>
class DiffListModel;
struct SwatchData;

// "Colors & themes" (bare) and "Interface" with its four rows.
std::vector<SettingsSectionData> appearance_sections(const Settings& shown);

// The page's rows, and their switch and menus; the colour and theme cards are the view's.
class AppearancePage : public SettingsPage {
 public:
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  bool handle(const PageEvent& event, PageHost& host) override;
};

struct SwitchEdit {
  std::string key;
  bool on = false;
};
// A click on a row's switch: the opposite of the value shown.
std::optional<SwitchEdit> appearance_switch(const std::string& row_id, const Settings& shown);

struct ChoiceEdit {
  std::string key;
  std::string value;  // the JSON text of an enumeration
  bool is_switch = false;
  bool on = false;
};
// A menu entry of a row, by the value the row gave it.
std::optional<ChoiceEdit> appearance_choice(const std::string& row_id, int value);

// The colour-scheme cards in order: System, Light, Dark.
std::optional<ThemeMode> scheme_mode(int index);
std::vector<SchemeCardData> scheme_cards_of(const Settings& shown);

// A family's first light and first dark theme, each stored in its own slot.
struct FamilyChoice {
  std::optional<std::string> light;
  std::optional<std::string> dark;
};
FamilyChoice family_choice(const themes::ThemeFamily& family);
// The ten family cards; each family's swatches go to its list in `swatches`.
std::vector<FamilyData> family_cards_of(const Settings& shown, const std::vector<DiffListModel<SwatchData>*>& swatches);

}  // namespace qc::ui
