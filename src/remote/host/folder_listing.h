#pragma once
// A linked client's folder browser: the sub-folders of one folder of this machine. Blocks on the
// file system: run it on a job.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "remote/protocol/project_records.h"

namespace qc::remote {

inline constexpr std::size_t kListedEntriesMax = 20000;
inline constexpr std::size_t kListedFoldersMax = 2000;

struct FolderListing {
  std::vector<Folder> folders;  // by lower-cased name, the directory's order among equals
  bool truncated = false;
  std::string error;  // set on failure, then nothing else is
};

// "", "~" and "~/…" against `home`, other relative text joined onto it; "." and ".." folded.
std::filesystem::path expand_user_path(std::string_view typed, const std::filesystem::path& home);

// The folders (and links to folders) of the typed folder; "No such folder.", "Can't read this
// folder: permission denied." or "Can't read this folder: {error}" otherwise.
FolderListing list_folders(std::string_view typed, const std::filesystem::path& home);

}  // namespace qc::remote
