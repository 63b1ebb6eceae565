#include "ui/settings/settings_window.h"

#include <algorithm>
#include <iterator>

#include "ui/workspace/stand_in.h"

namespace qc::ui {

bool is_settings_page(const std::string& title) {
  static const char* const kPages[] = {"General", "Appearance", "Keybindings", "Providers",
                                       "Integrations", "Source Control", "Storage", "Connections",
                                       "Archive", "Usage", "Diagnostics", "Open source licenses"};
  return std::find(std::begin(kPages), std::end(kPages), title) != std::end(kPages);
}

QString SettingsWindow::note() const { return stand_in_note(title()); }

void SettingsWindow::toggle() {
  open_ = !open_;
  project_.clear();
  emit changed();
}

void SettingsWindow::open_page(const QString& page, const QString& project) {
  open_ = true;
  page_ = page;
  project_ = project;
  emit changed();
}

void SettingsWindow::open_section(const std::optional<std::string>& section) {
  open_ = true;
  if (section && is_settings_page(*section)) page_ = QString::fromStdString(*section);
  emit changed();
}

void SettingsWindow::close() {
  if (!open_) return;
  open_ = false;
  project_.clear();
  emit changed();
}

}  // namespace qc::ui
