#pragma once
// The General page's dropdowns: the default and text-generation model menus over the catalog's
// model groups, the reasoning menus, and the default permissions menu. Each is a trigger (label
// and icon) and a popup's entries, with the value each pickable entry stands for.
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/reasoning_choice.h"
#include "ui/settings/widgets/row_parts.h"

namespace qc::general {

struct DropdownMenu {
  QString label;  // the trigger's
  QString icon;
  std::vector<ui::RowMenuEntry> entries;
  // Per entry: whether picking it does anything, and the value it stands for (none: the unset
  // entry).
  std::vector<bool> picks;
  std::vector<std::optional<std::string>> values;

  // The value a pick of entry `index` writes: none for an entry that picks nothing; an inner
  // none for the unset entry.
  std::optional<std::optional<std::string>> pick(long long index) const;
};

// The model menu: the unset entry, then per group a separator, a heading and its models (or its
// status line). The trigger shows the current model by name, else the text after the key's
// first ":" with the icon of its instance's kind.
DropdownMenu model_menu(const std::optional<std::string>& current, const QString& unset_label,
                        const std::vector<catalog::ModelDropdownGroup>& groups,
                        const std::vector<catalog::CatalogEntry>& entries);

// A stored reasoning value as the menus read it: "ultrathink", "ultracode" and "default" first,
// then the levels; anything else is unset.
std::optional<ReasoningChoice> stored_reasoning(const std::optional<std::string>& stored);
// The reasoning menu: the unset entry, Default (unless the unset entry is "Default"), Low to Max,
// then "Claude only" with Ultracode and Ultrathink. Off and Minimal show on the trigger only.
DropdownMenu reasoning_menu(const std::optional<std::string>& stored, const QString& unset_label);

// The default permissions menu: "Automatic" and the five modes with their icons and
// descriptions; values are the modes' texts.
DropdownMenu permission_menu(const std::optional<std::string>& stored);

}  // namespace qc::general
