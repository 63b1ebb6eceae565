#pragma once
// Where a thread's work lives in git: the worktree made for it, or the one still to be made.

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "records/record_types.h"

namespace qc {

struct Worktree {
  std::filesystem::path root;  // folder of the worktree
  std::string branch;
  std::filesystem::path repo;  // top folder of the repository it belongs to

  bool operator==(const Worktree&) const = default;

  // Appends {"root":…,"branch":…,"repo":…}; a path that is not UTF-8 fails and writes nothing.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  QC_RECORD_READERS(Worktree)
};

struct WorktreePlan {
  std::filesystem::path project;    // the repository is found from this folder
  std::optional<std::string> base;  // none: the repository's current head
  bool from_origin = false;         // start from origin's version of the base
  Submodules submodules = Submodules::Skip;

  bool operator==(const WorktreePlan&) const = default;

  // Appends {"project":…,"base":…,"from_origin":…,"submodules":…}; see Worktree::serialize.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  QC_RECORD_READERS(WorktreePlan)
};

namespace records {
extern const Shape worktree_shape;
extern const Shape worktree_plan_shape;
}  // namespace records

records::Status take(json::Value& v, Worktree& out);
records::Status take(json::Value& v, WorktreePlan& out);

}  // namespace qc
