#include <gtest/gtest.h>

#include "jobs/jobs.h"
#include "main/quit.h"
#include "main/settings_links.h"
#include "settings/settings_service.h"
#include "store/settings_fixture.h"
#include "toolkit/app_hooks.h"
#include "toolkit/key_map.h"
#include "ui/metal/theme.h"
#include "ui/themes/theme_list.h"

namespace qc {
namespace {

class SettingsLinks : public test::SettingsStoreTest {
 protected:
  jobs::Jobs jobs_;
  settings::SettingsService service_{jobs_};
};

TEST_F(SettingsLinks, TheThemeIsAppliedAgainWhenItsSettingsChange) {
  metal::ThemeState theme;
  link_theme_settings(theme, service_);
  theme.apply(false);
  EXPECT_EQ(theme.installed_palette(), &metal::bone());
  int installs = 0;
  QObject::connect(&theme, &metal::ThemeState::paletteChanged, [&] { ++installs; });

  service_.update([](Settings& s) {
    s.theme_mode = ThemeMode::Dark;
    s.dark_theme = "dracula";
  });
  EXPECT_EQ(theme.installed_palette(), &themes::find_palette("dracula", true));
  EXPECT_EQ(installs, 1);
  service_.update([](Settings& s) { s.show_costs = !s.show_costs; });     // not a theme key
  service_.update([](Settings& s) { s.light_theme = "gruvbox-light"; });  // not the shown one
  EXPECT_EQ(installs, 1);
  service_.update([](Settings& s) { s.theme_mode = ThemeMode::Light; });
  EXPECT_EQ(theme.installed_palette(), &themes::find_palette("gruvbox-light", false));

  jobs_.wait_idle();  // and the change reached the file in the background
  EXPECT_EQ(file_json().value("theme_mode", ""), "light");
}

TEST_F(SettingsLinks, QuittingFollowsTheQuitSettings) {
  write_file(R"({"quit_shortcut": "double"})");
  toolkit::AppHooks hooks;
  toolkit::KeyMap keys;
  Quit quit(hooks, keys);
  link_quit_settings(quit, service_);
  EXPECT_EQ(quit.settings().quit_shortcut, "double");
  EXPECT_TRUE(quit.settings().confirm_close);
  service_.update([](Settings& s) {
    s.quit_shortcut = QuitShortcut::Press;
    s.confirm_close = false;
  });
  EXPECT_EQ(quit.settings().quit_shortcut, "press");
  EXPECT_FALSE(quit.settings().confirm_close);
}

}  // namespace
}  // namespace qc
