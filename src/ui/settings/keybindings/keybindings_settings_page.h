#pragma once
// The Keybindings page in the settings window: its "Keybindings" section (the search field and
// the empty note) and the groups of rows, both drawn by its own view over `KeyBindingsPage`.
#include "ui/settings/keybindings/key_bindings_page.h"
#include "ui/settings/widgets/settings_page.h"

namespace qc::keybindings {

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
