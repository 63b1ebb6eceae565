// The settings search over the rows the program's pages register and key-binding rows, as the
// window's search field runs it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/settings/keybindings/program_search_index.h"
#include "ui/settings/keybindings/settings_search.h"

namespace qc::settings_search {
namespace {

using test::program_search_rows;
using test::program_settings_pages;
using test::with_bindings;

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
  const auto& index = program_search_rows(0);
  ASSERT_EQ(index.size(), 76u);
  std::set<std::string_view> ids;
  for (const SearchEntry& e : index) {
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    const auto* page = program_settings_pages().find(e.page);
    ASSERT_TRUE(page) << e.id;
    EXPECT_TRUE(page->place.has_value()) << e.id;
    EXPECT_EQ(e.kind, 0) << e.id;
  }
  EXPECT_EQ(program_settings_pages().size(), 12u);
}

TEST(SettingsSearch, RanksByKindThenScoreThenOrder) {
  const SearchEntry bindings[] = {
      {std::nullopt, std::nullopt, "keybindings", "Theme: Select", "theme.select", "keybindings", 1, "Keybindings", 0},
      {std::nullopt, std::nullopt, "keybindings", "Sidebar: Toggle", "sidebar.toggle", "keybindings", 1, "Keybindings", 0},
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
    const auto found = titles(search_settings(c.query, with_bindings(bindings)));
    ASSERT_GE(found.size(), c.first.size()) << c.query;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(found[i], c.first[i]) << c.query << " #" << i;
  }
  // Key bindings come after every setting, whatever their score.
  const auto theme = search_settings("theme", with_bindings(bindings));
  ASSERT_FALSE(theme.empty());
  EXPECT_EQ(theme.back().title, "Theme: Select");
  for (std::size_t i = 0; i + 1 < theme.size(); ++i) EXPECT_EQ(theme[i].kind, 0) << i;
}

TEST(SettingsSearch, EveryTermMustMatchSomewhere) {
  // Each term may match a different field: "worktree" in the title, "storage" the page's name.
  const auto& index = program_search_rows(0);
  const auto found = titles(search_settings("storage worktree", index));
  EXPECT_EQ(found.front(), "Worktree location");
  for (const SearchEntry& e : search_settings("storage worktree", index)) EXPECT_EQ(e.page, "storage") << e.title;
  EXPECT_TRUE(search_settings("diff nosuchword", index).empty());
  EXPECT_TRUE(search_settings("--", index).empty());
  EXPECT_TRUE(search_settings("   ", index).empty());
}

TEST(SettingsSearch, KeybindingsFindsThePageAndEveryBindingRow) {
  const SearchEntry bindings[] = {
      {std::nullopt, std::nullopt, "keybindings", "Sidebar: Toggle", "sidebar.toggle", "keybindings", 1, "Keybindings", 0},
      {std::nullopt, std::nullopt, "keybindings", "Composer: Send", "composer.send", "keybindings", 1, "Keybindings", 0},
  };
  const auto found = search_settings("keybindings", with_bindings(bindings));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].title, "Keybindings");
  EXPECT_EQ(found[1].title, "Sidebar: Toggle");
  EXPECT_EQ(found[2].title, "Composer: Send");
}

TEST(SettingsSearch, ResultsCarryTheirFoldAndParent) {
  const auto& index = program_search_rows(0);
  const auto plan = search_settings("plan mode legacy", index);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan.front().id, "legacy-plan-mode");
  EXPECT_EQ(plan.front().group.value_or(""), "legacy");
  const auto days = search_settings("days of inactivity", index);
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days.front().parent.value_or(""), "auto-settle-inactive-threads");
}

}  // namespace
}  // namespace qc::settings_search
