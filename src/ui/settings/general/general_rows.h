#pragma once
// The General page's rows as one table: each row's id, label, description, control and the
// settings.json keys its control reads and writes (the engine's reset of the row lays those
// keys' defaults). The page, the reset rule, the search check and the tests read it.
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qc::general {

enum class GeneralControl {
  Switch,      // a boolean key (project_grouping: on unless "separate")
  Select,      // a menu of (label, stored JSON text) over one key
  Notify,      // the (notify, notify_sound) menu
  Models,      // the default model and reasoning menus
  TextModels,  // the text model menu and, while a model is set, its reasoning menu
  Access,      // the default permissions menu
  Days,        // the inactive-days stepper
  Folder,      // the add-project folder input
  Version,     // the program's version
  Link,        // a button to another page
};

enum class GeneralShown {
  Always,
  WhileAutoSettleInactive,  // the days row
  InLegacyFold,             // the three legacy rows, while the fold is open
};

struct GeneralRow {
  std::string_view section;
  std::string_view id;
  std::string_view label;
  std::string_view description;  // empty: chosen from the shown settings
  GeneralControl control;
  std::string_view control_id;
  std::string_view key;  // the key a switch, select, stepper or input writes
  std::vector<std::pair<std::string_view, std::string_view>> options = {};  // (label, stored) of a select
  bool resettable = true;  // offers a reset while the shown value differs from the default
  GeneralShown shown = GeneralShown::Always;
};

// The rows in page order.
std::span<const GeneralRow> general_rows();
const GeneralRow* find_general_row(std::string_view id);

// The eight sections in order, then the "Legacy features" fold.
std::span<const std::string_view> general_section_titles();

}  // namespace qc::general
