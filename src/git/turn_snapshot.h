#pragma once
// Turn snapshots: the whole work tree written as a git tree through a private index, so the
// user's own index, HEAD and refs stay untouched, and the line counts between two such trees.

#include <memory>
#include <optional>
#include <string>

#include "records/turn_changes.h"

namespace qc::git {

// The private index of one session: a file in a folder of its own, made with mode 0700 under an
// unpredictable name in the user's runtime folder (else the temporary folder). The folder and
// everything in it go when the last holder lets go (the session and the jobs it started).
class SnapshotIndex {
 public:
  static std::shared_ptr<SnapshotIndex> create();
  ~SnapshotIndex();
  SnapshotIndex(const SnapshotIndex&) = delete;
  SnapshotIndex& operator=(const SnapshotIndex&) = delete;

  // The index file (it may not exist yet); empty when no private folder could be made.
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

 private:
  SnapshotIndex(std::string folder, std::string path) : folder_(std::move(folder)), path_(std::move(path)) {}
  std::string folder_;
  std::string path_;
};

// The tree id of the whole work tree containing `dir` (tracked and untracked files, ignore rules
// honoured), staged into `index_path` only; seeded from the repository's own index the first
// time. None on any failure. Blocks: call it from a job.
std::optional<std::string> snapshot_tree(const std::string& dir, const std::string& index_path);

// The files changed from tree `base` to tree `head`, sorted by the bytes of their paths; none
// when git fails. Blocks: call it from a job.
std::optional<TurnChanges> diff_tree_numstat(const std::string& dir, const std::string& base, const std::string& head);

// Parses `diff-tree -z --numstat --no-renames` output into files, sorted by path.
std::vector<FileChange> parse_tree_numstat(std::string_view output);

}  // namespace qc::git
