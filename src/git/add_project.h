#pragma once
// Making the folder of a new project: an existing folder, a new repository, or a clone from a URL
// or a forge. Outside text (a URL, a forge repository) never reaches a program as an option or
// as a transport helper.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "records/project_source.h"

namespace qc::git {

// The folder of `name` in the folders of PATH (absolute folders only); none when absent.
std::optional<std::filesystem::path> find_on_path(std::string_view name);

// "~", "~/…" and relative paths against `base` (the home folder), "." and ".." folded.
std::filesystem::path expand_user_path(std::string_view typed, const std::filesystem::path& base);

// The repository name at the end of a URL or forge repository text; none when there is none.
std::optional<std::string> repo_name_from_url(std::string_view url);

// Where a clone or new repository goes: none for a folder source or a URL without a name.
std::optional<std::filesystem::path> clone_destination(const ProjectSource& source,
                                                       const std::filesystem::path& parent);

// The folder a new repository or clone goes to: "That doesn't look like a repository." without a
// name, "{} already exists." when anything is there, "Couldn't create {parent}: {}" when the parent
// folder (made with its missing ancestors) cannot be; the destination itself is left to make.
Result<std::filesystem::path> clone_destination_checked(const ProjectSource& source,
                                                        const std::filesystem::path& parent);

// The error text for a project name, or none when it is fine.
std::optional<std::string> validate_project_name(std::string_view name);

// Whether a clone URL has a form people type: https, ssh (also user@host:path), git, file URLs
// and local paths. Transport helpers ("ext::…", "fd::…") and option-like texts are refused.
bool is_allowed_clone_url(std::string_view url);

// Whether the program found as `tea` is the Gitea client (another program has the same name).
bool is_gitea_client(const std::filesystem::path& program);

// Runs a program that must never wait for a person; none on success, else the last non-empty
// line of its standard error ("it failed" without one), or the system's text when it can't start.
std::optional<std::string> run_quietly(const std::filesystem::path& program, const std::vector<std::string>& args,
                                       std::optional<std::chrono::milliseconds> time_limit = std::nullopt);

// The new project's folder, or the error text for the user. Blocks while the programs run.
Result<std::filesystem::path> clone_or_init_project(const ProjectSource& source, const std::filesystem::path& parent,
                                                    const std::filesystem::path& base);

// Where new repositories and clones go: the `add_project_dir` setting when it names an existing
// folder ("~" meaning `home`), else the home folder, else "/".
std::filesystem::path add_project_parent(std::string_view setting, const std::optional<std::string>& home);

// What toasts call the repository of a request: its name, or "the repository".
std::string project_source_label(const ProjectSource& source);

}  // namespace qc::git
