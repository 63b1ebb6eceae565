#include "ui/themes/theme_list.h"

#include <array>
#include <deque>
#include <vector>

#include "ui/themes/builtin_themes.h"

namespace qc::themes {
namespace {

struct List {
  std::deque<metal::Palette> derived;  // deque: entries keep pointers into it
  std::vector<ThemeEntry> entries;
};

const List& list() {
  static const List built = [] {
    List l;
    l.entries.push_back({"graphite", "Graphite", &metal::graphite()});
    l.entries.push_back({"bone", "Bone", &metal::bone()});
    for (const BuiltinTheme& row : builtin_themes()) {
      l.derived.push_back(derive_palette(row));
      l.entries.push_back({row.id, row.name, &l.derived.back()});
    }
    return l;
  }();
  return built;
}

constexpr std::string_view kQuorline[] = {"bone", "graphite"};
constexpr std::string_view kTokyo[] = {"tokyo-night-day", "tokyo-night", "tokyo-night-storm"};
constexpr std::string_view kCatppuccin[] = {"catppuccin-latte", "catppuccin-mocha", "catppuccin-macchiato",
                                            "catppuccin-frappe"};
constexpr std::string_view kGithub[] = {"github-light", "github-dark", "github-dark-dimmed"};
constexpr std::string_view kOne[] = {"one-light", "one-dark"};
constexpr std::string_view kNord[] = {"nord"};
constexpr std::string_view kGruvbox[] = {"gruvbox-light", "gruvbox-dark"};
constexpr std::string_view kRosePine[] = {"rose-pine-dawn", "rose-pine", "rose-pine-moon"};
constexpr std::string_view kSolarized[] = {"solarized-light", "solarized-dark"};
constexpr std::string_view kDracula[] = {"dracula"};

const std::array<ThemeFamily, 10> kFamilies = {{
    {"Quorline", kQuorline},
    {"Tokyo Night", kTokyo},
    {"Catppuccin", kCatppuccin},
    {"GitHub", kGithub},
    {"One", kOne},
    {"Nord", kNord},
    {"Gruvbox", kGruvbox},
    {"Rosé Pine", kRosePine},
    {"Solarized", kSolarized},
    {"Dracula", kDracula},
}};

}  // namespace

std::span<const ThemeEntry> theme_list() { return list().entries; }

std::span<const ThemeFamily> theme_families() { return kFamilies; }

const metal::Palette& find_palette(std::string_view id, bool dark) {
  for (const ThemeEntry& e : theme_list()) {
    if (e.id == id && e.palette->dark == dark) return *e.palette;
  }
  return dark ? metal::graphite() : metal::bone();
}

}  // namespace qc::themes
