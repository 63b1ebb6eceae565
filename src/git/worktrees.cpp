#include "git/worktrees.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "git/branch_names.h"
#include "git/paths.h"
#include "git/repo_status.h"
#include "git/runner.h"
#include "store/dirs.h"
#include "store/settings_store.h"
#include "text/text_cut.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

void report(const SetupProgress& progress, std::uint8_t step, SetupState state) {
  if (progress) progress(step, state);
}

bool worktree_path_exists(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

std::string hex8(std::uint32_t v) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return buffer;
}

bool has_origin(const std::string& repo) {
  auto remotes = run(repo, {"remote"});
  if (!remotes) return false;
  for (auto line : text::split_lines(*remotes)) {
    if (line == "origin") return true;
  }
  return false;
}

}  // namespace

bool is_safe_revision(std::string_view text) { return !text.empty() && text.front() != '-'; }

std::optional<std::filesystem::path> worktrees_dir(std::string_view setting,
                                                   const std::optional<std::filesystem::path>& data_dir,
                                                   const std::optional<std::string>& home) {
  setting = text::trim(setting);
  if (setting.empty()) {
    if (!data_dir) return std::nullopt;
    return *data_dir / "worktrees";
  }
  std::string folder;
  if (setting.front() == '~') {
    if (!home) return std::nullopt;
    std::string_view rest = setting.substr(1);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    folder = rest.empty() ? *home : (std::filesystem::path(*home) / rest).string();
  } else {
    folder = std::string(setting);
  }
  if (folder.empty() || folder.front() != '/') return std::nullopt;
  return std::filesystem::path(folder);
}

std::optional<std::filesystem::path> worktrees_dir() {
  const char* home = std::getenv("HOME");
  return worktrees_dir(settings_store::worktrees_dir_trimmed(), data_dir(),
                       home ? std::optional<std::string>(home) : std::nullopt);
}

WorktreeOutcome create_worktree(const WorktreePlan& plan, const std::optional<std::filesystem::path>& worktrees,
                                const SetupProgress& progress) {
  const std::string project = plan.project.string();
  auto top = run(project, {"rev-parse", "--show-toplevel"});
  if (!top) return WorktreeFailed{top.error().text()};
  const std::filesystem::path repo(std::string(text::trim(*top)));

  // git prints the real top folder; a project reached through a link is compared by its real path.
  const std::filesystem::path inside = relative_below(plan.project, repo).value_or(std::filesystem::path());
  std::string name = text::utf8_lossy(repo.filename().string());
  if (name.empty()) name = "project";

  if (!worktrees) return WorktreeFailed{kNoWorktreeFolder};
  const std::filesystem::path parent = *worktrees / name;

  const std::string start = plan.base.value_or("HEAD");
  if (!is_safe_revision(start)) return WorktreeFailed{"The base \"" + start + "\" isn't a branch or commit."};

  // With a branch named exactly "quorline" no branch can live below "quorline/".
  const bool flat = branch_exists(repo.string(), "quorline");
  std::random_device random;
  std::string candidate;
  std::filesystem::path candidate_path;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string digits = hex8(static_cast<std::uint32_t>(random()));
    candidate = (flat ? "quorline-" : "quorline/") + digits;
    std::string folder = candidate;
    for (auto& c : folder) {
      if (c == '/') c = '-';
    }
    candidate_path = parent / folder;
    if (!branch_exists(repo.string(), candidate) && !worktree_path_exists(candidate_path)) break;
  }

  std::string start_point = start;
  if (plan.from_origin && start != "HEAD" && !start.starts_with("origin/") && has_origin(repo.string())) {
    report(progress, 0, SetupState::Running);
    RunOptions limited;
    limited.time_limit = kFetchLimit;
    if (!is_valid_branch_name(start) ||
        !run(repo.string(), {"fetch", "--quiet", "--end-of-options", "origin", start}, limited)) {
      report(progress, 0, SetupState::Failed);
    } else {
      if (auto fetched =
              run(repo.string(), {"rev-parse", "--verify", "-q", "--end-of-options", "refs/remotes/origin/" + start})) {
        start_point = std::string(text::trim(*fetched));
      }
      report(progress, 0, SetupState::Done);
    }
  } else {
    report(progress, 0, SetupState::Skipped);
  }

  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) return WorktreeFailed{ec.message()};

  report(progress, 1, SetupState::Running);
  auto added = run(repo.string(), {"worktree", "add", "--no-track", "-b", candidate, "--end-of-options",
                                   candidate_path.string(), start_point});
  if (!added) {
    report(progress, 1, SetupState::Failed);
    return WorktreeFailed{added.error().text()};
  }
  report(progress, 1, SetupState::Done);
  if (start != "HEAD") {
    std::string_view base = start;
    if (base.starts_with("origin/")) base.remove_prefix(7);
    run(repo.string(), {"config", "--end-of-options", "branch." + candidate + ".gh-merge-base", std::string(base)});
  }

  if (plan.submodules == Submodules::Skip || !worktree_path_exists(candidate_path / ".gitmodules")) {
    report(progress, 2, SetupState::Skipped);
  } else {
    report(progress, 2, SetupState::Running);
    std::vector<std::string> args = {"submodule", "update", "--init"};
    if (plan.submodules == Submodules::Recursive) args.push_back("--recursive");
    RunOptions limited;
    limited.time_limit = kSubmoduleLimit;
    report(progress, 2, run(candidate_path.string(), args, limited) ? SetupState::Done : SetupState::Failed);
  }
  return WorktreeMade{candidate_path, candidate, repo, inside.empty() ? candidate_path : candidate_path / inside};
}

std::optional<std::string> restore_worktree(const Worktree& worktree) {
  run(worktree.repo.string(), {"worktree", "prune"});
  auto added =
      run(worktree.repo.string(), {"worktree", "add", "--end-of-options", worktree.root.string(), worktree.branch});
  if (!added) return added.error().text();
  return std::nullopt;
}

void discard_worktree(const Worktree& worktree) {
  remove_worktree(worktree);
  run(worktree.repo.string(), {"branch", "-D", "--end-of-options", worktree.branch});
}

std::optional<std::string> remove_worktree(const Worktree& worktree) {
  auto removed =
      run(worktree.repo.string(), {"worktree", "remove", "--end-of-options", text::utf8_lossy(worktree.root.string())});
  if (!removed) return removed.error().text();
  return std::nullopt;
}

std::optional<std::string> force_remove_worktree(const Worktree& worktree) {
  Result<std::string> result = worktree_path_exists(worktree.root)
                                   ? run(worktree.repo.string(), {"worktree", "remove", "--force", "--end-of-options",
                                                                  text::utf8_lossy(worktree.root.string())})
                                   : run(worktree.repo.string(), {"worktree", "prune"});
  if (!result) return result.error().text();
  return std::nullopt;
}

void worktree_cleanup_job(const std::vector<WorktreeCleanupCandidate>& candidates) {
  for (const auto& c : candidates) {
    auto status = repo_status(c.worktree.root.string());
    if (!status || !status->files.empty() || status->branch != c.worktree.branch) continue;
    const std::uint32_t ahead = status->ahead_of_default;
    if ((c.delete_when_clean && (!c.merged || ahead == 0)) || (c.check_unchanged && ahead == 0)) {
      remove_worktree(c.worktree);
    }
  }
}

}  // namespace qc::git
