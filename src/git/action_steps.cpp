#include "git/action_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "git/add_project.h"
#include "git/commit_text.h"
#include "git/repo_status.h"
#include "git/runner.h"
#include "process/run_capture.h"
#include "store/settings_store.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

// Runs `fn` in the repository's lane and hands its result back.
template <class Fn>
auto in_lane(const GitActionContext& c, Fn fn) -> decltype(fn()) {
  if (!c.in_lane) return fn();
  std::optional<decltype(fn())> result;
  c.in_lane([&] { result.emplace(fn()); });
  return std::move(*result);
}

std::string trimmed_text(const Result<std::string>& r) { return r ? std::string(text::trim(*r)) : std::string(); }

std::string first_line_of(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(line);
}

RunOptions limited(std::chrono::milliseconds limit) {
  RunOptions o;
  o.time_limit = limit;
  return o;
}

// The origins of staged renames and copies whose new path is listed: committing the new path
// alone would leave the old one's removal behind.
std::vector<std::string> rename_sources(const std::string& folder, const std::set<std::string>& listed) {
  std::vector<std::string> out;
  RunOptions q;
  q.query = true;
  auto status = run_bytes(folder, {"status", "--porcelain=v2", "-z", "--untracked-files=no"}, q);
  if (!status) return out;
  std::string_view rest = *status;
  while (!rest.empty()) {
    const auto end = rest.find('\0');
    std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!entry.starts_with("2 ")) continue;
    std::size_t at = 0;
    for (int field = 0; field < 9 && at != std::string_view::npos; ++field) {
      at = entry.find(' ', at);
      if (at != std::string_view::npos) ++at;
    }
    const auto orig_end = rest.find('\0');
    const std::string_view orig = rest.substr(0, orig_end);
    rest = orig_end == std::string_view::npos ? std::string_view() : rest.substr(orig_end + 1);
    if (at == std::string_view::npos) continue;
    if (listed.count(std::string(entry.substr(at))) && !listed.count(std::string(orig))) out.emplace_back(orig);
  }
  return out;
}

std::string nul_separated(const std::vector<std::string>& paths) {
  std::string bytes;
  for (const auto& p : paths) {
    bytes += p;
    bytes += '\0';
  }
  return bytes;
}

// Stages exactly `paths` (NUL-separated) into the index: update-index reads them from standard
// input as plain names ("*", ":(top)" and "-x" are themselves) in one pass, however many.
Result<std::string> stage_paths(const std::string& folder, const std::string& paths,
                                std::optional<std::string> index = std::nullopt) {
  RunOptions o;
  o.input = paths;
  o.index_file = std::move(index);
  return run(folder, {"update-index", "--add", "--remove", "-z", "--stdin"}, o);
}

// A listed path that is neither in the work tree, the index nor HEAD went away after the review:
// git says which.
Result<std::string> check_paths_known(const std::string& folder, const std::vector<std::string>& paths) {
  std::vector<std::string> missing;
  std::error_code ec;
  for (const auto& p : paths)
    if (!std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(folder) / p, ec)))
      missing.push_back(p);
  const bool has_head = !missing.empty() && static_cast<bool>(run(folder, {"rev-parse", "--verify", "-q", "HEAD"}));
  // In pieces, so that a turn that deleted thousands of files stays within one command line.
  for (std::size_t at = 0; at < missing.size(); at += 1000) {
    std::vector<std::string> args = {"--literal-pathspecs", "ls-files", "--error-unmatch"};
    if (has_head) args.push_back("--with-tree=HEAD");
    args.push_back("--");
    args.insert(args.end(), missing.begin() + static_cast<std::ptrdiff_t>(at),
                missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), at + 1000)));
    if (auto known = run(folder, args); !known) return known;
  }
  return std::string();
}

struct Staged {
  // The commit's own index: HEAD with exactly the reviewed paths, so nothing else staged goes in.
  std::optional<PrivateFolder> folder;
  std::string index;
  std::optional<std::string> branch;
  std::string summary, patch;
};

Result<Staged> stage(const GitActionContext& c, const GitActionRequest& r, bool describe) {
  Staged staged;
  if (r.files) {
    if (r.files->empty()) return Failure("No file was included in the commit.");
    std::set<std::string> listed(r.files->begin(), r.files->end());
    std::vector<std::string> paths = *r.files;
    for (auto& orig : rename_sources(c.folder, listed)) paths.push_back(std::move(orig));
    if (auto known = check_paths_known(c.folder, paths); !known) return known.error();
    const std::string bytes = nul_separated(paths);
    if (auto added = stage_paths(c.folder, bytes); !added) return added.error();
    auto folder = PrivateFolder::make();
    if (!folder) return folder.error();
    staged.index = folder->path() + "/index";
    staged.folder.emplace(std::move(*folder));
    const bool has_head = static_cast<bool>(run(c.folder, {"rev-parse", "--verify", "-q", "HEAD"}));
    RunOptions o;
    o.index_file = staged.index;
    auto read = run(c.folder, has_head ? std::vector<std::string>{"read-tree", "HEAD"}
                                       : std::vector<std::string>{"read-tree", "--empty"}, o);
    if (!read) return read.error();
    if (auto added = stage_paths(c.folder, bytes, staged.index); !added) return added.error();
    if (describe) {
      auto summary = run(c.folder, {"diff", "--cached", "--stat"}, o);
      auto patch = run(c.folder, {"diff", "--cached"}, o);
      staged.summary = summary ? *summary : std::string();
      staged.patch = patch ? *patch : std::string();
    }
  } else {
    auto added = run(c.folder, {"add", "-A"});
    if (!added) return added.error();
    if (describe) std::tie(staged.summary, staged.patch) = staged_changes(c.folder);
  }
  if (describe) {
    auto branch = run(c.folder, {"symbolic-ref", "--short", "-q", "HEAD"});
    if (branch && !text::is_blank(*branch)) staged.branch = trimmed_text(branch);
  }
  return staged;
}

Result<GitActionOutcome> commit_part(const GitActionContext& c, const GitActionRequest& r) {
  const bool generate = text::is_blank(r.message);
  auto staged = in_lane(c, [&] { return stage(c, r, generate); });
  if (!staged) return staged.error();
  std::string message = r.message;
  bool emptied = false;
  if (generate) {
    const std::string style = in_lane(c, [&] { return writing_style_instruction(c.folder, c.project_path); });
    message = generate_commit_message(c.project_path, staged->branch, staged->summary, staged->patch, style, c.model,
                                      &emptied)
                  .value_or(fallback_commit_message());
  }
  return in_lane(c, [&]() -> Result<GitActionOutcome> {
    RunOptions o;
    if (staged->folder) o.index_file = staged->index;
    auto committed = run(c.folder, {"commit", "-q", "-m", message}, o);
    if (!committed) return committed.error();
    std::string said = "Committed " + trimmed_text(run(c.folder, {"rev-parse", "--short", "HEAD"}));
    if (emptied) said += " as \"" + message + "\": " + kModelTextEmptied;
    return GitActionOutcome{said, std::nullopt};
  });
}

struct Pushed {
  RepoStatus status;
  std::optional<std::string> message;
};

Result<Pushed> push_part(const GitActionContext& c, GitAction kind) {
  auto status = repo_status(c.folder);
  if (!status || !status->branch) return Failure("Detached HEAD: check out a branch before pushing.");
  const std::string& branch = *status->branch;
  Pushed pushed{*status, std::nullopt};
  if (kind == GitAction::CreatePr && status->upstream) return pushed;
  // The full refspec keeps the name a name: "+x" would otherwise force-push branch "x".
  auto result = status->upstream
                    ? run(c.folder, {"push", "-q"}, limited(c.limits.push))
                    : run(c.folder, {"push", "-q", "-u", "origin", "refs/heads/" + branch + ":refs/heads/" + branch},
                          limited(c.limits.push));
  if (!result) return result.error();
  pushed.message = "Pushed " + trimmed_text(run(c.folder, {"rev-parse", "--short", "HEAD"})) + " to " + branch;
  return pushed;
}

Result<GitActionOutcome> pull_request_part(const GitActionContext& c, const RepoStatus& status) {
  auto gh = find_on_path("gh");
  if (!gh) return Failure("Install the GitHub CLI (gh) to create pull requests.");
  PullRequestContext pr;
  pr.base = status.default_branch.value_or(default_base_branch());
  pr.head = status.branch.value_or(std::string());
  in_lane(c, [&] {
    auto text = [&](std::vector<std::string> args) {
      auto r = run(c.folder, args);
      return r ? *r : std::string();
    };
    pr.commits = text({"log", "--oneline", "origin/" + pr.base + "..HEAD"});
    pr.diff_summary = text({"diff", "--stat", "origin/" + pr.base + "...HEAD"});
    pr.diff_patch = text({"diff", "origin/" + pr.base + "...HEAD"});
    if (settings_store::follow_pr_templates_for(c.project_path)) {
      auto top = run(c.folder, {"rev-parse", "--show-toplevel"});
      if (top && !text::is_blank(*top)) pr.template_text = read_pull_request_template(trimmed_text(top));
    }
    pr.style = writing_style_instruction(c.folder, c.project_path);
    return 0;
  });
  bool emptied = false;
  auto written = generate_pull_request_text(c.project_path, pr, c.model, &emptied);
  // Every value rides with its flag, so a title that begins with "-" stays a title.
  std::vector<std::string> args = {"pr", "create", "--base=" + pr.base, "--head=" + pr.head};
  if (written) {
    args.push_back("--title=" + written->first);
    args.push_back("--body=" + written->second);
  } else {
    args.push_back("--fill");
  }
  auto env = git_environment();
  env.set("GH_PROMPT_DISABLED", "1");
  env.set("GH_NO_UPDATE_NOTIFIER", "1");
  auto result = run_program_in(c.folder, gh->string(), args, env, c.limits.gh);
  if (!result) return Failure(start_failure_text(result.error()));
  if (result->timed_out) return Failure(process::stopped_after_text("gh", c.limits.gh));
  if (!result->status.success()) return Failure(std::string(text::trim(text::sanitize_utf8(std::move(result->err)))));
  GitActionOutcome outcome;
  const std::string out = text::sanitize_utf8(std::move(result->out));
  std::size_t at = 0;
  while (at < out.size()) {
    auto end = out.find('\n', at);
    std::string line = first_line_of(std::string_view(out).substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (line.starts_with("http")) {
      outcome.url = line;
      break;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  outcome.message = "Created PR #" + (outcome.url ? std::string(last_path_segment(*outcome.url)) : std::string());
  if (emptied) outcome.message += std::string(" with gh's own text: ") + kModelTextEmptied;
  return outcome;
}

Result<GitActionOutcome> pull(const GitActionContext& c) {
  auto status = repo_status(c.folder);
  const std::string branch = status && status->branch ? *status->branch : std::string();
  const std::string upstream = status && status->upstream ? *status->upstream : std::string();
  auto before = run(c.folder, {"rev-parse", "HEAD"});
  auto pulled = run(c.folder, {"pull", "--ff-only"}, limited(c.limits.pull));
  if (!pulled) return pulled.error();
  auto after = run(c.folder, {"rev-parse", "HEAD"});
  if ((before ? *before : std::string()) == (after ? *after : std::string())) return GitActionOutcome{"Already up to date", {}};
  return GitActionOutcome{"Pulled: updated " + branch + " from " + upstream, {}};
}

}  // namespace

std::string feature_branch_name(const std::string& folder, const std::string& message) {
  const std::string line = first_line_of(message);
  const std::string slug = slugify_branch_name(line.empty() ? "update" : line);
  std::string candidate = "feature/" + slug;
  for (int n = 2; branch_exists(folder, candidate); ++n) candidate = "feature/" + slug + "-" + std::to_string(n);
  return candidate;
}

Result<GitActionOutcome> execute_git_action(const GitActionContext& c, const GitActionRequest& r) {
  if (r.kind == GitAction::Pull) return in_lane(c, [&] { return pull(c); });
  if (r.create_branch) {
    auto switched = in_lane(c, [&] { return run(c.folder, {"switch", "-c", feature_branch_name(c.folder, r.message)}); });
    if (!switched) return switched.error();
  }
  GitActionOutcome outcome;
  if (r.kind == GitAction::Commit || r.kind == GitAction::CommitAndPush || r.kind == GitAction::CommitPushAndPr) {
    auto committed = commit_part(c, r);
    if (!committed) return committed;
    outcome = std::move(*committed);
    if (r.kind == GitAction::Commit) return outcome;
  }
  auto pushed = in_lane(c, [&] { return push_part(c, r.kind); });
  if (!pushed) return pushed.error();
  if (pushed->message) outcome.message = *pushed->message;
  if (r.kind == GitAction::CommitAndPush || r.kind == GitAction::Push) return outcome;
  return pull_request_part(c, pushed->status);
}

std::optional<std::string> read_pull_request_template(const std::string& top) {
  static constexpr const char* kNames[] = {".github/pull_request_template.md", ".github/PULL_REQUEST_TEMPLATE.md",
                                           "docs/pull_request_template.md", "pull_request_template.md",
                                           "PULL_REQUEST_TEMPLATE.md"};
  std::error_code ec;
  const auto root = std::filesystem::canonical(top, ec);
  if (ec) return std::nullopt;
  for (const char* name : kNames) {
    // Only a regular file inside the repository: a link out would hand a private file to the
    // model and a public pull request, and a FIFO would hang the action.
    const auto real = std::filesystem::canonical(root / name, ec);
    if (ec) continue;
    const auto rel = real.lexically_relative(root);
    if (rel.empty() || rel.begin()->string() == "..") continue;
    const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxTemplateBytes) {
      ::close(fd);
      continue;
    }
    std::string content(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(got);
    if (!text::is_valid_utf8(content)) continue;
    if (text::is_blank(content)) return std::nullopt;
    return content;
  }
  return std::nullopt;
}

Result<PrivateFolder> PrivateFolder::make() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorline-commit-XXXXXX";
  if (!::mkdtemp(pattern.data())) return Failure("Couldn't make a private folder: " + os_error_text(errno));
  return PrivateFolder(pattern);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qc::git
