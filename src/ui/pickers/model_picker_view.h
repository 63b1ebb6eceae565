#pragma once
// What the model picker shows, worked out from the catalog, the thread and the picker's own
// state: the rail, the rows with their numbers and marks, the legacy group, the notice.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_entry.h"

namespace qc::pickers {

// What the picker reads of its thread.
struct PickerThread {
  std::string instance;
  std::optional<std::string> model;
  std::size_t item_count = 0;  // once the conversation started, other instances are locked
};

struct PickerState {
  std::optional<std::string> selected_instance;  // none: the favourites view
  std::vector<std::string> expanded_legacy;
  std::string search;
};

struct PickerCatalog {
  const std::vector<catalog::CatalogEntry>& entries;
  const std::vector<std::string>& favorites;
  std::function<bool(std::string_view model_key)> is_hidden;
};

inline constexpr std::string_view kFavoritesRail = "favorites";

struct RailButton {
  std::string id;  // kFavoritesRail or an instance id
  std::string tooltip;
  std::string badge;  // initials when several enabled instances share the kind
  Provider kind = Provider::Claude;
  bool selected = false;
};

struct PickerRow {
  catalog::ModelEntry entry;
  std::string key;
  std::string caption;
  std::size_t number = 0;  // from 1, legacy rows continuing the main list
  bool is_new = false;
  bool current = false;
  bool locked = false;
  bool starred = false;
};

struct PickerView {
  bool searching = false;  // the rail is hidden while the query is not empty
  std::vector<RailButton> rail;
  std::vector<PickerRow> rows;         // the main list
  std::vector<PickerRow> legacy_rows;  // shown after the group header when it is open
  std::size_t legacy_count = 0;
  bool legacy_open = false;
  std::optional<std::string> notice;
  bool empty = false;  // "No models found"

  // The shown row with this number, none when there is none.
  const PickerRow* numbered(std::size_t number) const;
};

// The icon of an agent kind: Claude's mark, Pi's and jcode's kit icons.
std::string provider_icon_path(Provider kind);
// Claude's mark keeps its own orange; the others take the text colour.
inline constexpr std::string_view kClaudeMarkColor = "#d97757";

// The instance's trimmed name, else its kind's label; an id the catalog lacks stands for itself.
std::string instance_display_name(const std::vector<catalog::CatalogEntry>& entries, std::string_view instance);

// The favourite keys that name a model of an enabled instance, in favourites order.
std::vector<catalog::ModelEntry> resolve_favorites(const PickerCatalog& catalog);

// The thread's model, else its instance's default model.
std::optional<catalog::ModelEntry> current_model_entry(const std::vector<catalog::CatalogEntry>& entries,
                                                       const PickerThread& thread);

// Favourites first, then every enabled instance in catalog order.
std::vector<std::optional<std::string>> rail_order(const std::vector<catalog::CatalogEntry>& entries);

// The notice under a provider's list; none when it is ready with models.
std::optional<std::string> provider_notice(const catalog::CatalogEntry& entry, const std::string& name);

PickerView build_picker_view(const PickerCatalog& catalog, const PickerThread& thread, const PickerState& state);

}  // namespace qc::pickers
