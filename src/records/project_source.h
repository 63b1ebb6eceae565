#pragma once
// Where a new project comes from: a folder on disk, a new empty project, a clone URL, or a
// repository on a forge. Tagged by `kind`; linked machines send it in `add_project`, so reading
// refuses texts that could turn into a command-line option or leave the projects' folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "records/record_types.h"

namespace qc {

enum class ForgeKind { GitHub, GitLab, AzureDevOps, Bitbucket, Forgejo };

// "git_hub", "git_lab", "azure_dev_ops", "bitbucket", "forgejo".
std::string_view forge_kind_text(ForgeKind kind);

struct ProjectSourceFolder {
  std::filesystem::path path;  // an existing folder
  bool operator==(const ProjectSourceFolder&) const = default;
};
struct ProjectSourceNew {
  std::string name;  // the new folder's name: one plain path component
  bool operator==(const ProjectSourceNew&) const = default;
};
struct ProjectSourceUrl {
  std::string url;  // clone URL; never starts with "-"
  bool operator==(const ProjectSourceUrl&) const = default;
};
struct ProjectSourceForge {
  ForgeKind forge = ForgeKind::GitHub;
  std::string repo;  // as the forge names it; never starts with "-"
  bool operator==(const ProjectSourceForge&) const = default;
};

struct ProjectSource {
  using Folder = ProjectSourceFolder;
  using New = ProjectSourceNew;
  using Url = ProjectSourceUrl;
  using Forge = ProjectSourceForge;

  // Declaration order gives the kinds' numbers 0 to 3: "folder", "new", "url", "forge".
  using Kind = std::variant<Folder, New, Url, Forge>;
  Kind kind;

  bool operator==(const ProjectSource&) const = default;

  std::string_view tag() const;

  // Appends the compact object, `kind` first; a folder path that is not UTF-8 fails and writes
  // nothing.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  QC_RECORD_READERS(ProjectSource)
};

// A name that stays one folder inside the projects' folder: no "/" or NUL, and not "." or ".."
// once trimmed. (An empty name is left to the workspace, which refuses it with its own message.)
bool is_plain_folder_name(std::string_view name);

namespace records {
extern const Shape project_source_shape;
}  // namespace records

records::Status take(json::Value& v, ProjectSource& out);

}  // namespace qc
