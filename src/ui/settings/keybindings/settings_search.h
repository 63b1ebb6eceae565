#pragma once
// The settings window's search over the rows its pages registered (setting rows and key-binding
// rows). Pure: nothing is fetched or indexed at run time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qc::ui {
class SettingsPageRegistry;
}

namespace qc::settings_search {

struct SearchEntry {
  std::optional<std::string_view> group;   // a fold that must open for the row to show ("legacy")
  std::optional<std::string_view> parent;  // the row it is drawn under: the fallback scroll target
  std::string_view id;                     // the row's element id
  std::string_view title;
  std::string_view keywords;
  std::string_view page;        // the id of the page it leads into
  std::uint8_t kind = 0;        // 0 a setting, 1 a key binding: settings rank first
  std::string_view page_title;  // matched as the page's name
  int order = 0;                // among equal matches, lower first (then the order given)
};

// The search rows of every registered page (and of the parts added to it), in their order, each
// leading into its page and matched by its title. The rows point into `pages`.
std::vector<SearchEntry> search_index(const ui::SettingsPageRegistry& pages);

// Letters, digits, "$", "+", "/" kept; anything else a space; ASCII lower-cased; single spaces.
std::string normalize_search_text(std::string_view text);

// The matches of every term of `query` in title, page name or keywords among `entries`, settings
// first, then by score and order.
std::vector<SearchEntry> search_settings(std::string_view query, std::span<const SearchEntry> entries);

struct ScoredEntry {
  SearchEntry entry;
  int score = 0;  // 5 the title is the query … 0 the terms are spread over the texts
};
// The same results with the score each ranked by.
std::vector<ScoredEntry> search_settings_scored(std::string_view query, std::span<const SearchEntry> entries);

}  // namespace qc::settings_search
