#pragma once
// What a host tells its clients about its projects, and one entry of a folder listing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/record_types.h"

namespace qc::remote {

// Every member may be missing on read and takes its default. Without git facts `branch` is
// none, `branches` empty and the counts 0.
struct ProjectInfo {
  std::filesystem::path path;
  std::string name;
  std::optional<std::string> branch;
  std::vector<std::string> branches;
  bool git = false;
  std::uint64_t added = 0;
  std::uint64_t removed = 0;

  bool operator==(const ProjectInfo&) const = default;

  // Appends the compact object; fails, writing nothing, when `path` is not UTF-8.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  static RecordResult<ProjectInfo> deserialize(const json::Value& value);
};

// Both members are required.
struct Folder {
  std::string name;  // the sub-folder's own name
  bool git = false;  // it holds an entry named ".git"

  bool operator==(const Folder&) const = default;

  void serialize(std::string& out) const;
  static RecordResult<Folder> deserialize(const json::Value& value);
};

}  // namespace qc::remote
