#pragma once
// Handlers other views attach to their controls: a theme family or a theme mode chosen on the
// settings window's appearance page, and the context menu of a device tab. Each holds a weak
// handle of its view and stops once that view is gone.
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "store/settings.h"

namespace qc::chat {

struct ThemeVariant {
  std::string name;
  bool dark_palette = false;
};

struct ThemeChoiceHooks {
  // Changes the stored settings (settings.json is written by whoever owns them).
  std::function<void(const std::function<void(Settings&)>&)> write;
  // Installs the palette of the window's current appearance and refreshes the kit.
  std::function<void()> apply_theme;
  // The settings view reports the change to the workspace, which refreshes every chat view.
  std::function<void()> report_change;
};

// A family row: each present variant is stored as the dark or light theme by its palette.
std::function<void()> apply_theme_choice(QPointer<QObject> settings_view, std::optional<ThemeVariant> light,
                                         std::optional<ThemeVariant> dark, ThemeChoiceHooks hooks);
std::function<void()> apply_theme_mode_choice(QPointer<QObject> settings_view, ThemeMode mode, ThemeChoiceHooks hooks);

// What the device panel does for a tab.
class DeviceTabs {
 public:
  virtual ~DeviceTabs() = default;
  virtual void start_tab_rename(const std::string& tab) = 0;
  virtual void close_tab(const std::string& tab) = 0;
};

struct TabMenuEntry {
  std::string label;
  std::function<void()> run;
};

// "Rename" and "Close", in that order, acting on `panel` (a DeviceTabs) while it exists.
std::vector<TabMenuEntry> device_tab_menu(QPointer<QObject> panel, DeviceTabs* tabs, std::string tab);

}  // namespace qc::chat
