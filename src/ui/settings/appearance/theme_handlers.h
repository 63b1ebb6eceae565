#pragma once
// The handlers the settings window's appearance page attaches to its choices: a theme family or a
// theme mode. Each holds a weak handle of the settings view and stops reporting once it is gone.
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "store/settings.h"

namespace qc::appearance {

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

}  // namespace qc::appearance
