// The appearance page's theme handlers: which setting each chosen variant lands in, the order of
// writing, applying and reporting, and a settings view that went away.
#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <memory>

#include "ui/settings/appearance/theme_handlers.h"

namespace qc::appearance {
namespace {

struct ThemeRecorder {
  Settings settings;
  std::vector<std::string> calls;
  ThemeChoiceHooks hooks() {
    return {[this](const std::function<void(Settings&)>& change) {
              change(settings);
              calls.push_back("write");
            },
            [this] { calls.push_back("apply"); }, [this] { calls.push_back("report"); }};
  }
};

TEST(ThemeChoice, FamiliesAndModes) {
  auto view = std::make_unique<QObject>();
  {
    ThemeRecorder r;
    apply_theme_choice(view.get(), ThemeVariant{"paper", false}, ThemeVariant{"ink", true}, r.hooks())();
    EXPECT_EQ(r.settings.light_theme, "paper");
    EXPECT_EQ(r.settings.dark_theme, "ink");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"write", "apply", "write", "apply", "report"}));
  }
  {
    ThemeRecorder r;
    const std::string light = r.settings.light_theme;
    apply_theme_choice(view.get(), std::nullopt, ThemeVariant{"ink", true}, r.hooks())();
    EXPECT_EQ(r.settings.dark_theme, "ink");
    EXPECT_EQ(r.settings.light_theme, light) << "only the dark variant: the light theme stays";
  }
  {
    // A "light" slot holding a dark palette is stored as the dark theme: darkness decides.
    ThemeRecorder r;
    apply_theme_choice(view.get(), ThemeVariant{"dusk", true}, std::nullopt, r.hooks())();
    EXPECT_EQ(r.settings.dark_theme, "dusk");
  }
  {
    ThemeRecorder r;
    const Settings before = r.settings;
    apply_theme_mode_choice(view.get(), ThemeMode::Dark, r.hooks())();
    EXPECT_EQ(r.settings.theme_mode, ThemeMode::Dark);
    EXPECT_EQ(r.settings.light_theme, before.light_theme);
    EXPECT_EQ(r.settings.dark_theme, before.dark_theme);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"write", "apply", "report"}));
  }
  {
    // The settings view went away: what was written stays, nothing is reported.
    ThemeRecorder r;
    auto handler = apply_theme_mode_choice(view.get(), ThemeMode::Light, r.hooks());
    view.reset();
    handler();
    EXPECT_EQ(r.settings.theme_mode, ThemeMode::Light);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "report"), 0);
  }
}

}  // namespace
}  // namespace qc::appearance
