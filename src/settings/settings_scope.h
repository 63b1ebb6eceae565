#pragma once
// The settings window's scope: which environments (this machine, linked machines) and which
// project its 27 scoped settings apply to, and what follows from it for the rows: the values
// they show, where a change goes, why nothing can be written (a notice), which values differ
// between the targets, which ones the selected project overrides, and each row's lock.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value_fwd.h"
#include "store/settings.h"

namespace qc::settings {

// Which environments the scoped settings apply to.
struct EnvironmentChoice {
  enum class Kind { All, ThisMachine, Remote };
  Kind kind = Kind::All;
  std::string id;  // the linked environment's id when kind is Remote

  static EnvironmentChoice all() { return {}; }
  static EnvironmentChoice this_machine() { return {Kind::ThisMachine, {}}; }
  static EnvironmentChoice remote(std::string id) { return {Kind::Remote, std::move(id)}; }
  friend bool operator==(const EnvironmentChoice&, const EnvironmentChoice&) = default;
};

// The selection of the scope bar. A project is chosen by name and stands for every project of
// that name in every environment in scope.
struct SettingsScope {
  std::optional<std::string> project;  // none: all projects
  EnvironmentChoice environment;
  friend bool operator==(const SettingsScope&, const SettingsScope&) = default;
};

struct EnvironmentProject {
  std::string name;
  std::string path;
};

// One environment the scope can name, as the workspace lists it (this machine first).
struct EnvironmentEntry {
  std::string label;
  std::vector<EnvironmentProject> projects;
  std::optional<std::string> id;     // none for this machine
  std::optional<Settings> settings;  // none while a linked environment has offered none
  bool connected = true;
};

// One place a scoped change is written to.
struct ScopeTarget {
  std::string label;
  Settings settings;  // the target's effective settings; a change is compared with them
  std::optional<std::string> environment;  // none: this machine
  std::optional<std::string> project;      // none: the environment as a whole
};

// One target's value of a setting whose values differ between the targets.
struct MixedValue {
  std::string label;
  std::string text;  // scope_value_text of the value
  friend bool operator==(const MixedValue&, const MixedValue&) = default;
};

struct ScopedSettings {
  Settings settings;  // what the rows show
  std::vector<ScopeTarget> targets;
  std::optional<std::string> project;
  std::optional<std::string> notice;  // while present, targets is empty
  std::map<std::string, std::vector<MixedValue>> mixed;  // by scoped key
  std::set<std::string> overridden;                       // keys the selected project overrides somewhere
  bool scoped_page = false;
};

// The scope state of one scoped row.
struct RowScope {
  bool project_scope = false;  // a project is selected and every key of the row is per-project
  bool overridden = false;     // the "Override" tag
  std::optional<std::vector<MixedValue>> mixed;  // the "Mixed" tag, with every target's value
  std::optional<std::string> lock;               // why the row cannot be changed
  std::vector<std::string> keys;
};

// A row that follows the scope.
struct ScopedRow {
  std::string_view id;
  std::string_view title;
  std::vector<std::string_view> keys;
};

// The 27 scoped keys in the order the scope compares them.
std::span<const std::string_view> scoped_keys();
// The 24 rows that follow the scope.
std::span<const ScopedRow> scoped_rows();
const ScopedRow* find_scoped_row(std::string_view id);

// Computes the scope from this machine's settings (`local`), the selection and the workspace's
// environments. Machine settings always show this machine's values; only the scoped keys come
// from the first target.
ScopedSettings compute_scoped_settings(const Settings& local, const SettingsScope& scope, bool scoped_page,
                                       const std::vector<EnvironmentEntry>& entries);

// How a value shows in a "Mixed" list: "Automatic" for null, "On"/"Off", "Empty", a text with
// spaces for "_" and its first letter upper-cased, anything else as compact JSON.
std::string scope_value_text(const json::Value& value);

// None off the scoped pages and for rows that do not follow the scope.
std::optional<RowScope> row_scope(const ScopedSettings& scoped, std::string_view row_id);

}  // namespace qc::settings
