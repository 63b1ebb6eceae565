#pragma once
// The selectable themes: the two built-in palettes and one derived palette per table row.
#include <span>
#include <string_view>

#include "ui/themes/palette.h"

namespace qc::themes {

struct ThemeEntry {
  std::string_view id;
  std::string_view name;
  const metal::Palette* palette;  // never null, lives until exit
};

// ("graphite", "Graphite"), ("bone", "Bone"), then the table rows: 23 entries. Built once, on
// first call (thread-safe); later calls return the same list and the same palette objects.
std::span<const ThemeEntry> theme_list();

// The appearance settings' grouping of theme ids, light ids first within a family.
struct ThemeFamily {
  std::string_view name;
  std::span<const std::string_view> ids;
};
std::span<const ThemeFamily> theme_families();  // 10 families

// The palette of the first theme with exactly this id and this darkness; otherwise Graphite
// when `dark`, else Bone.
const metal::Palette& find_palette(std::string_view id, bool dark);

}  // namespace qc::themes
