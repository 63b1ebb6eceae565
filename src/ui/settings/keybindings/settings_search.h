#pragma once
// The settings window's search over its setting rows (a fixed index) and the key-binding rows.
// Pure: nothing is fetched or indexed at run time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qc::settings_search {

struct SearchEntry {
  std::optional<std::string_view> group;   // a fold that must open for the row to show ("legacy")
  std::optional<std::string_view> parent;  // the row it is drawn under: the fallback scroll target
  std::string_view id;                     // the row's element id
  std::string_view title;
  std::string_view keywords;
  std::uint8_t page = 0;  // index into the window's page table
  std::uint8_t kind = 0;  // 0 a setting, 1 a key binding: settings rank first
};

// The 76 setting rows, in their tie-break order.
std::span<const SearchEntry> settings_search_index();

// The page titles by index: "General" … "Open source licenses".
std::span<const std::string_view> page_titles();

// Letters, digits, "$", "+", "/" kept; anything else a space; ASCII lower-cased; single spaces.
std::string normalize_search_text(std::string_view text);

// The matches of every term of `query` in title, page name or keywords, settings first, then by
// score and order. `keybindings` are the key-binding rows (kind 1) searched after the index.
std::vector<SearchEntry> search_settings(std::string_view query, std::span<const SearchEntry> keybindings = {});

struct ScoredEntry {
  SearchEntry entry;
  int score = 0;  // 5 the title is the query … 0 the terms are spread over the texts
};
// The same results with the score each ranked by.
std::vector<ScoredEntry> search_settings_scored(std::string_view query, std::span<const SearchEntry> keybindings = {});

}  // namespace qc::settings_search
