#include "ui/settings/appearance_page.h"

namespace qc::ui {

SettingsPageEntry appearance_page_entry() {
  SettingsPageEntry page;
  page.id = kAppearancePageId;
  page.title = "Appearance";
  page.icon = "icons/palette.svg";
  page.place = 20;
  page.search = {
      {.id = "color-scheme", .title = "Color scheme", .keywords = "appearance light dark system mode", .order = 90},
      {.id = "theme", .title = "Themes", .keywords = "appearance colors palette bone graphite tokyo night catppuccin github nord gruvbox rose pine solarized dracula one", .order = 100},
      {.id = "diff-color-scheme", .title = "Diff colors", .keywords = "red green blue orange additions deletions changes counts palette colorblind", .order = 110},
      {.id = "chat-width", .title = "Chat width", .keywords = "wide full width column layout messages composer monitor", .order = 120},
      {.id = "composer-context", .title = "Composer context", .keywords = "branch worktree controls strip below composer", .order = 130},
      {.id = "thread-cards", .title = "Thread cards", .keywords = "sidebar compact comfortable density", .order = 140},
  };
  page.commands = {
      {.label = "Thread cards", .section = "Appearance", .order = 230},
      {.label = "Theme", .section = "Themes", .order = 240},
  };
  page.make = [](const modules::ModuleHost&) -> std::unique_ptr<SettingsPage> { return std::make_unique<AppearancePage>(); };
  return page;
}

}  // namespace qc::ui
