// The registry of the settings window's pages: the navigation in the pages' places, a page
// without a place, the search rows of pages and parts leading into a registered page in their
// order, and what it refuses (a second page of one id, a part for no page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/module_host.h"
#include "ui/settings/widgets/settings_page_registry.h"

namespace qc::ui {
namespace {

SettingsPageEntry page(std::string id, std::optional<int> place, std::vector<SettingsSearchRow> search = {},
                       std::string under = {}) {
  SettingsPageEntry p;
  p.id = id;
  p.title = "Title of " + id;
  p.place = place;
  p.under = std::move(under);
  p.search = std::move(search);
  return p;
}

SettingsPagePart part(std::string page, std::vector<SettingsSearchRow> search) {
  SettingsPagePart p;
  p.page = std::move(page);
  p.search = std::move(search);
  return p;
}

SettingsSearchRow row(std::string id, int order = kLastSettingsOrder) {
  SettingsSearchRow r;
  r.id = std::move(id);
  r.title = r.id;
  r.order = order;
  return r;
}

std::vector<std::string> ids(const std::vector<const SettingsPageEntry*>& pages) {
  std::vector<std::string> out;
  for (const SettingsPageEntry* p : pages) out.push_back(p->id);
  return out;
}

// "row>page" for each search row, in the registry's order.
std::vector<std::string> search_of(const SettingsPageRegistry& registry) {
  std::vector<std::string> out;
  for (const auto& r : registry.search_rows()) out.push_back(r.row->id + ">" + r.page->id);
  return out;
}

TEST(SettingsPageRegistry, NavigationSearchAndWhatIsRefused) {
  struct Case {
    const char* name;
    std::vector<SettingsPageEntry> pages;
    std::vector<SettingsPagePart> parts;
    std::vector<bool> added;  // each page's, then each part's
    std::vector<std::string> navigation;
    std::vector<std::pair<std::string, std::string>> selected;  // the row selected while a page shows
    std::vector<std::string> search;
  } cases[] = {
      {"places order the navigation, equal places as registered",
       {page("b", 20), page("a", 10), page("c", 20)}, {}, {true, true, true}, {"a", "b", "c"},
       {{"a", "a"}, {"c", "c"}}, {}},
      {"a page without a place is out of the navigation and selects the row it is under",
       {page("general", 10), page("diagnostics", std::nullopt, {}, "general"), page("archive", 20)}, {},
       {true, true, true}, {"general", "archive"}, {{"diagnostics", "general"}, {"archive", "archive"}}, {}},
      {"search rows of pages and parts lead into their page, by order then as registered",
       {page("a", 10, {row("x", 20), row("y")}), page("b", 20, {row("z", 10), row("v")})},
       {part("a", {row("w", 15), row("u")})}, {true, true, true}, {"a", "b"}, {},
       {"z>b", "w>a", "x>a", "y>a", "v>b", "u>a"}},
      {"a second page of one id is refused, the first stays",
       {page("a", 10, {row("first")}), page("a", 5, {row("second")}), page("b", 20)}, {}, {true, false, true},
       {"a", "b"}, {}, {"first>a"}},
      {"a page without an id or a title is refused",
       {page("", 10), [] {
          SettingsPageEntry p = page("untitled", 10);
          p.title.clear();
          return p;
        }()},
       {}, {false, false}, {}, {}, {}},
      {"a part for a page not registered is refused with its rows",
       {page("a", 10)}, {part("missing", {row("lost")}), part("a", {row("kept")})}, {true, false, true}, {"a"}, {},
       {"kept>a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsPageRegistry registry;
    std::vector<bool> added;
    for (const auto& p : c.pages) added.push_back(registry.add(p));
    for (const auto& p : c.parts) added.push_back(registry.add(p));
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(ids(registry.navigation()), c.navigation);
    if (!c.navigation.empty()) {
      ASSERT_TRUE(registry.home());
      EXPECT_EQ(registry.home()->id, c.navigation.front()) << "the first of the navigation is the home";
    } else {
      EXPECT_FALSE(registry.home());
    }
    for (const auto& [shown, selected] : c.selected) EXPECT_EQ(registry.selected_row(shown), selected) << shown;
    EXPECT_EQ(search_of(registry), c.search);
  }
}

// Read from the pool, every page comes before every part, so a part's module may be listed first;
// a refused page is left out.
TEST(SettingsPageRegistry, FromThePoolPartsMayComeBeforeTheirPage) {
  modules::ModuleHost pool;
  pool.emplace<SettingsPagePart>(part("providers", {row("usage-providers", 590)}));
  pool.emplace<SettingsPageEntry>(page("providers", 40, {row("providers", 580)}));
  pool.emplace<SettingsPageEntry>(page("providers", 50));
  const SettingsPageRegistry registry(pool);
  EXPECT_EQ(registry.size(), 1u);
  EXPECT_EQ(*registry.find("providers")->place, 40);
  EXPECT_EQ(registry.parts_of("providers").size(), 1u);
  EXPECT_EQ(search_of(registry), (std::vector<std::string>{"providers>providers", "usage-providers>providers"}));
  EXPECT_EQ(registry.index_by_title("Title of providers"), std::optional<std::size_t>(0));
  EXPECT_FALSE(registry.index_by_title("title of providers")) << "titles match exactly";
}

}  // namespace
}  // namespace qc::ui
