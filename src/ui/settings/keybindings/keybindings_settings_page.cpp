#include "ui/settings/keybindings/keybindings_settings_page.h"

namespace qc::keybindings {

std::vector<ui::SettingsSectionData> KeybindingsSettingsPage::sections(ui::PageHost&) {
  // The send and quit shortcuts change rows: each render reads them again.
  model_.refresh();
  ui::SettingsSectionData head;
  head.id = QStringLiteral("keybindings");
  head.title = QStringLiteral("Keybindings");
  head.kind = QStringLiteral("plain");
  head.content = QStringLiteral("keybindings-search");
  ui::SettingsSectionData groups;
  groups.kind = QStringLiteral("bare");
  groups.content = QStringLiteral("keybinding-groups");
  std::vector<ui::SettingsSectionData> out;
  out.push_back(std::move(head));
  out.push_back(std::move(groups));
  return out;
}

QObject* KeybindingsSettingsPage::view_model(const QString& content) {
  return content.startsWith(QStringLiteral("keybinding")) ? &model_ : nullptr;
}

}  // namespace qc::keybindings
