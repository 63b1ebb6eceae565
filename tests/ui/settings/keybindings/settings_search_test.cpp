// The settings search over its index and key-binding rows, as the window's search field runs it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/settings/keybindings/settings_search.h"

namespace qc::settings_search {
namespace {

std::vector<std::string> titles(const std::vector<SearchEntry>& entries) {
  std::vector<std::string> out;
  for (const SearchEntry& e : entries) out.emplace_back(e.title);
  return out;
}

TEST(SettingsSearch, NormalisingKeepsLettersDigitsAndThreeSigns) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Auto-settle inactive threads", "auto settle inactive threads"},
      {"tok/s", "tok/s"},
      {"  Diff   and\tColors ", "diff and colors"},
      {"--", ""},
      {"$ + /", "$ + /"},
      {"Rosé Pine", "rosé pine"},
      {"ÉCLAIR", "Éclair"},  // only ASCII is lower-cased
      {"12-hour", "12 hour"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_search_text(c.in), c.out) << c.in;
}

TEST(SettingsSearch, TheIndexHoldsEveryRowOnceOnTheNavigationPages) {
  const auto index = settings_search_index();
  ASSERT_EQ(index.size(), 76u);
  std::set<std::string_view> ids;
  for (const SearchEntry& e : index) {
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_LE(e.page, 9) << e.id;
    EXPECT_EQ(e.kind, 0) << e.id;
  }
  EXPECT_EQ(page_titles().size(), 12u);
}

TEST(SettingsSearch, RanksByKindThenScoreThenOrder) {
  const SearchEntry bindings[] = {
      {std::nullopt, std::nullopt, "keybindings", "Theme: Select", "theme.select", 2, 1},
      {std::nullopt, std::nullopt, "keybindings", "Sidebar: Toggle", "sidebar.toggle", 2, 1},
  };
  struct Case {
    const char* query;
    std::vector<std::string> first;  // the leading results, in order
  } cases[] = {
      {"diff", {"Diff colors", "Diff layout", "Default diff file state"}},
      {"chat", {"Chat width"}},
      {"Chat Width", {"Chat width"}},
      {"theme", {"Themes"}},
  };
  for (const Case& c : cases) {
    const auto found = titles(search_settings(c.query, bindings));
    ASSERT_GE(found.size(), c.first.size()) << c.query;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(found[i], c.first[i]) << c.query << " #" << i;
  }
  // Key bindings come after every setting, whatever their score.
  const auto theme = search_settings("theme", bindings);
  ASSERT_FALSE(theme.empty());
  EXPECT_EQ(theme.back().title, "Theme: Select");
  for (std::size_t i = 0; i + 1 < theme.size(); ++i) EXPECT_EQ(theme[i].kind, 0) << i;
}

TEST(SettingsSearch, EveryTermMustMatchSomewhere) {
  // Each term may match a different field: "worktree" in the title, "storage" the page's name.
  const auto found = titles(search_settings("storage worktree"));
  EXPECT_EQ(found.front(), "Worktree location");
  for (const SearchEntry& e : search_settings("storage worktree")) EXPECT_EQ(e.page, 6) << e.title;
  EXPECT_TRUE(search_settings("diff nosuchword").empty());
  EXPECT_TRUE(search_settings("--").empty());
  EXPECT_TRUE(search_settings("   ").empty());
}

TEST(SettingsSearch, KeybindingsFindsThePageAndEveryBindingRow) {
  const SearchEntry bindings[] = {
      {std::nullopt, std::nullopt, "keybindings", "Sidebar: Toggle", "sidebar.toggle", 2, 1},
      {std::nullopt, std::nullopt, "keybindings", "Composer: Send", "composer.send", 2, 1},
  };
  const auto found = search_settings("keybindings", bindings);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].title, "Keybindings");
  EXPECT_EQ(found[1].title, "Sidebar: Toggle");
  EXPECT_EQ(found[2].title, "Composer: Send");
}

TEST(SettingsSearch, ResultsCarryTheirFoldAndParent) {
  const auto plan = search_settings("plan mode legacy");
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan.front().id, "legacy-plan-mode");
  EXPECT_EQ(plan.front().group.value_or(""), "legacy");
  const auto days = search_settings("days of inactivity");
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days.front().parent.value_or(""), "auto-settle-inactive-threads");
}

}  // namespace
}  // namespace qc::settings_search
