#include "git/git_jobs.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "git/add_project.h"
#include "git/paths.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

std::string first_line(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return std::string(text::trim(line));
}

std::filesystem::path resolve(const std::filesystem::path& from, const std::string& target) {
  std::filesystem::path p(target);
  return real_path(p.is_absolute() ? p : from / p);
}

}  // namespace

std::optional<RepositoryFolders> repository_folders(const std::filesystem::path& folder) {
  for (auto dir = real_path(folder);; dir = dir.parent_path()) {
    const auto dot_git = dir / ".git";
    struct stat st {};
    if (::stat(dot_git.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        const auto git_dir = real_path(dot_git);
        return RepositoryFolders{dir, git_dir, git_dir};
      }
      // A worktree's ".git" file names its own git folder, whose "commondir" leads to the repository's.
      const std::string line = first_line(dot_git);
      if (line.starts_with("gitdir:")) {
        auto own = resolve(dir, std::string(text::trim(std::string_view(line).substr(7))));
        const std::string common = first_line(own / "commondir");
        return RepositoryFolders{dir, own, common.empty() ? own : resolve(own, common)};
      }
    }
    if (dir == dir.parent_path()) return std::nullopt;
  }
}

std::string repository_lane(const std::filesystem::path& folder) {
  if (auto found = repository_folders(folder)) return "git:" + found->common_dir.string();
  return "git:" + real_path(folder).string();
}

void load_project_git(jobs::Jobs& jobs, const std::vector<std::filesystem::path>& folders, QObject* receiver,
                      std::function<void(ProjectGitInfo)> done) {
  for (const auto& folder : folders) {
    run_in_repository(
        jobs, folder, receiver,
        [folder] {
          ProjectGitInfo info{folder, read_git_info(folder), std::nullopt};
          if (info.facts) info.identity = git_repo_identity(folder);
          return info;
        },
        [done](ProjectGitInfo info) { done(std::move(info)); });
  }
}

void clone_job(jobs::Jobs& jobs, const ProjectSource& source, const std::filesystem::path& parent,
               const std::filesystem::path& base, QObject* receiver,
               std::function<void(Result<std::filesystem::path>)> done) {
  jobs.run_long(
      "git-clone", receiver, [source, parent, base] { return clone_or_init_project(source, parent, base); },
      [done](Result<std::filesystem::path> result) { done(std::move(result)); });
}

}  // namespace qc::git
