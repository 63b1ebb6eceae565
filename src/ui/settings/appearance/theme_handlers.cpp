#include "ui/settings/appearance/theme_handlers.h"

namespace qc::appearance {

std::function<void()> apply_theme_choice(QPointer<QObject> settings_view, std::optional<ThemeVariant> light,
                                         std::optional<ThemeVariant> dark, ThemeChoiceHooks hooks) {
  return [settings_view, light = std::move(light), dark = std::move(dark), hooks = std::move(hooks)] {
    for (const auto* variant : {&light, &dark}) {
      if (!variant->has_value()) continue;
      const ThemeVariant& v = **variant;
      if (hooks.write)
        hooks.write([&](Settings& s) { (v.dark_palette ? s.dark_theme : s.light_theme) = v.name; });
      if (hooks.apply_theme) hooks.apply_theme();
    }
    if (settings_view && hooks.report_change) hooks.report_change();
  };
}

std::function<void()> apply_theme_mode_choice(QPointer<QObject> settings_view, ThemeMode mode, ThemeChoiceHooks hooks) {
  return [settings_view, mode, hooks = std::move(hooks)] {
    if (hooks.write) hooks.write([&](Settings& s) { s.theme_mode = mode; });
    if (hooks.apply_theme) hooks.apply_theme();
    if (settings_view && hooks.report_change) hooks.report_change();
  };
}

}  // namespace qc::appearance
