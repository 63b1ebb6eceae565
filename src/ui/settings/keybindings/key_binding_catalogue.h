#pragma once
// The names of the program's key bindings: a fixed catalogue of its actions, the composer's own
// keys, how a binding of the key map becomes a displayed row (its keycaps and the situation it
// applies in), and the groups the rows are sorted into. Nothing here changes a binding.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::toolkit {
class KeyMap;
}

namespace qc::keybindings {

struct KeyBindingEntry {
  std::string_view id;     // "<namespace>.<name>": "sidebar.toggle"
  std::string_view label;  // "Sidebar: Toggle"
  std::vector<std::string_view> actions;  // qualified action names, matched exactly
};
// The 43 entries, in their order.
std::span<const KeyBindingEntry> key_binding_catalogue();

struct ComposerKeyEntry {
  std::string_view id;
  std::string_view label;
  std::string_view when;
};
// The six keys the composer and the model picker handle themselves.
std::span<const ComposerKeyEntry> composer_key_entries();

struct KeyBindingRow {
  std::string id;
  std::string label;
  std::string when;
  std::vector<std::vector<std::string>> keys;  // key sequences, each a list of keycap texts
  friend bool operator==(const KeyBindingRow&, const KeyBindingRow&) = default;
};

// One row per (id, when) of the key map's program bindings, in the order each first arises;
// several bindings of one row add their sequences, each once. The quit row's label follows
// `quit`.
std::vector<KeyBindingRow> key_binding_rows(const toolkit::KeyMap& keys, QuitShortcut quit);
// The composer's six rows, with keys chosen by the send shortcut.
std::vector<KeyBindingRow> composer_key_rows(SendShortcut send);

// "Always" without a context; otherwise the context with its names as the rows read them:
// "Workspace > Input" reads "always > Input".
std::string key_binding_when(std::string_view context);
// The label of an action the catalogue does not name: its last "::" part with a space before
// each inner capital ("SelectNext" reads "Select Next").
std::string fallback_key_label(std::string_view action);

// The group titles in the page's order, "Other" last.
std::span<const std::string_view> key_group_titles();
// The group of a row by the namespace of its id; "Other" for any namespace not in the table.
std::string_view key_binding_group(std::string_view id);

// The 49 key-binding rows of the settings search (the catalogue, then the composer keys): found
// by label and by the words of their id, leading to the Keybindings page's section.
const std::vector<ui::SettingsSearchRow>& key_binding_search_entries();

}  // namespace qc::keybindings
