#pragma once
// The Models section of a provider instance: its models sorted into Favorites, All and Hidden
// from picker, the counts, the filter, the moves of the picker order and the custom models'
// messages. Plain rules over a catalog entry and the settings' lists.
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"

namespace qc::providers {

struct ModelRow {
  std::string key;  // "<instance>:<model id>"
  std::string id;
  std::string name;
  std::string badges;  // "Fast mode · Thinking · Legacy", those that apply
  bool favorite = false;
  bool hidden = false;
  bool custom_only = false;  // a custom model no probe reported: always shown in the picker
  std::size_t position = 0;  // in the instance's whole list, the base of a move
  bool first = false;        // no "Move up"
  bool last = false;         // no "Move down"
};

struct ModelGroup {
  std::string title;  // "Favorites", "All", "Hidden from picker"
  std::vector<ModelRow> rows;
};

struct ModelsView {
  std::string counts;  // "{n} models · {f} favorites · {h} hidden"
  bool filter_shown = false;  // more than eight models
  std::string visibility_label;  // "Enable all" while any is hidden, else "Disable all"
  bool visibility_disabled = false;
  std::vector<std::string> keys;          // every model's key, in list order: what a move reorders
  std::vector<std::string> visible_keys;  // without the custom-only ones: what the visibility button writes
  std::vector<ModelGroup> groups;         // the non-empty ones, in order
  std::string empty_line;                 // only when the instance has no models at all
};

// The filter typed as the section matches it: trimmed, lower-cased.
std::string model_filter(std::string_view typed);

ModelsView models_view(const catalog::CatalogEntry& entry, const std::vector<std::string>& favorites,
                       const std::vector<std::string>& hidden, const std::string& filter);

// The model keys in their new order after a move of the key at `index` by `step`; none when it
// would leave the list.
std::optional<std::vector<std::string>> moved_keys(std::vector<std::string> keys, long index, long step);

// The message that refuses a custom model's slug (trimmed by the caller), or none.
std::optional<std::string> custom_model_error(const catalog::CatalogEntry& entry, const std::string& slug,
                                              bool already_saved);

}  // namespace qc::providers
