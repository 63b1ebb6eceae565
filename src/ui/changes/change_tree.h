#pragma once
// A turn's changed files as a folder tree: built from the turn's list, flattened into the rows
// the changes card shows (folders first, single-child chains merged, totals of folded folders).
// Pure: no window, no session.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/turn_changes.h"

namespace qc::transcript {

struct ChangeTree {
  std::vector<FileChange> files;            // the files right in this folder, in the turn's order
  std::map<std::string, ChangeTree> children;  // by name, in byte order
};

ChangeTree build_change_tree(const std::vector<FileChange>& files);

struct ChangeRow {
  enum class Kind : std::uint8_t { Folder, File };
  Kind kind = Kind::File;
  std::string name;  // a folder's display name ("src/ui" for a merged chain), a file's last part
  std::string key;   // a folder's path from the top; a file's path
  int depth = 0;
  bool expanded = false;                        // folders
  std::optional<std::uint64_t> added, removed;  // a folder's totals are always known
  bool operator==(const ChangeRow&) const = default;
};

// The sums over a folder's files and all below it; an unknown (binary) count adds 0.
std::pair<std::uint64_t, std::uint64_t> folder_totals(const ChangeTree& node);

using FolderOpen = std::function<bool(const std::string& key)>;
std::vector<ChangeRow> flatten_change_tree(const ChangeTree& root, const FolderOpen& open);
// The keys of every folder row when every folder is unfolded (the target of "Expand all folders").
std::set<std::string> collect_folder_keys(const ChangeTree& root);

}  // namespace qc::transcript
