#pragma once

// state.json in the data folder: the workspace's own state between runs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/value_fwd.h"
#include "store/atomic_file.h"

namespace qc {

struct SavedProject {
  std::filesystem::path path;
  std::string name;         // empty: the workspace derives one
  std::uint64_t added = 0;  // milliseconds since the Unix epoch

  bool operator==(const SavedProject&) const = default;
};

struct AppState {
  std::vector<SavedProject> projects;
  std::optional<std::string> active;
  std::optional<std::filesystem::path> project_scope;
  bool working_expanded = false;
  bool snoozed_expanded = false;
  bool settled_expanded = false;
  std::vector<std::filesystem::path> collapsed_projects;
  std::optional<float> sidebar_width;
  std::optional<float> terminal_height;

  bool operator==(const AppState&) const = default;

  // The compact text the workspace compares to decide whether anything needs writing.
  std::string to_json() const;
};

// state.json in the data folder, or none without a data folder.
std::optional<std::filesystem::path> app_state_path();

// The record in memory; none with the reason when a path is not valid UTF-8.
std::optional<json::Value> app_state_value(const AppState& state, std::string* error = nullptr);

// Reads a state from its JSON text by the file's rules; the error text when they are broken.
std::optional<AppState> parse_app_state(std::string_view text, std::string* error = nullptr);

// Never fails: no folder, no file or a file that breaks the rules give the default record.
AppState load_app_state();

// Writes state.json atomically; a failure is printed ("couldn't save {path}: {error}") and kept.
// `version` orders snapshots so that an older one never replaces a newer one (0: newest).
void save_app_state(const AppState& state, std::uint64_t version = 0);

std::optional<SaveFailure> last_app_state_save_failure();

// Value readers for the record readers of json (found by argument-dependent lookup).
json::Error read_value(const json::Value& v, SavedProject& out);
json::Error read_value(const json::Value& v, AppState& out);

}  // namespace qc
