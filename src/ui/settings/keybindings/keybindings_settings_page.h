#pragma once
// The Keybindings page in the settings window: its "Keybindings" section (the search field and
// the empty note) and the groups of rows, both drawn by its own view over `KeyBindingsPage`.
#include "ui/settings/keybindings/key_bindings_page.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::keybindings {

// The page as the settings module registers it, over the pool's key map; its search rows are
// the "Keybindings" row and every key binding's.
ui::SettingsPageEntry keybindings_page_entry();

class KeybindingsSettingsPage : public ui::SettingsPage {
 public:
  explicit KeybindingsSettingsPage(KeyBindingsSources sources) : model_(std::move(sources)) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  QObject* view_model(const QString& content) override;
  KeyBindingsPage& model() { return model_; }

 private:
  KeyBindingsPage model_;
};

}  // namespace qc::keybindings
