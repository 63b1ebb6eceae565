#include "git/project_facts.h"

#include "git/counts.h"
#include "git/paths.h"
#include "git/runner.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

RunOptions query() {
  RunOptions q;
  q.query = true;
  return q;
}

std::optional<std::string> trimmed(const Result<std::string>& r) {
  if (!r) return std::nullopt;
  std::string t(text::trim(*r));
  if (t.empty()) return std::nullopt;
  return t;
}

void add_numstat(std::string_view numstat, GitFacts& facts) {
  for (auto line : text::split_lines(numstat)) {
    auto tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) continue;
    auto tab2 = line.find('\t', tab1 + 1);
    auto a = parse_count(line.substr(0, tab1));
    auto r =
        parse_count(line.substr(tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1));
    if (a && r) {
      facts.added += *a;
      facts.removed += *r;
    }
  }
}

}  // namespace

std::optional<GitFacts> read_git_info(const std::filesystem::path& folder) {
  const std::string dir = folder.string();
  const auto q = query();
  if (!run(dir, {"rev-parse", "--is-inside-work-tree"}, q)) return std::nullopt;
  GitFacts facts;
  facts.branch = trimmed(run(dir, {"symbolic-ref", "--short", "-q", "HEAD"}, q));
  if (!facts.branch) facts.branch = trimmed(run(dir, {"rev-parse", "--short", "HEAD"}, q));

  if (auto refs = run(dir, {"for-each-ref", "--format=%(refname:short)", "refs/heads"}, q)) {
    for (auto line : text::split_lines(*refs)) facts.branches.emplace_back(line);
    // split_lines leaves an empty piece after the final line feed.
    if (!refs->empty() && refs->back() == '\n' && !facts.branches.empty()) facts.branches.pop_back();
  }

  const std::vector<std::string> numstat = {"diff", "--numstat", "--no-ext-diff", "--no-textconv"};
  auto with = [&](std::vector<std::string> extra) {
    auto args = numstat;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  if (run(dir, {"rev-parse", "--verify", "-q", "HEAD"}, q)) {
    if (auto out = run(dir, with({"HEAD"}), q)) add_numstat(*out, facts);
  } else {
    if (auto out = run(dir, with({"--cached"}), q)) add_numstat(*out, facts);
    if (auto out = run(dir, numstat, q)) add_numstat(*out, facts);
  }

  // ls-files names are relative to the folder asked about, so they are read from there.
  if (auto others = run_bytes(dir, {"ls-files", "--others", "--exclude-standard", "-z"}, q)) {
    std::size_t examined = 0, start = 0;
    const std::string& out = *others;
    while (start < out.size() && examined < kMaxUntrackedExamined) {
      auto end = out.find('\0', start);
      if (end == std::string::npos) end = out.size();
      std::string_view name(out.data() + start, end - start);
      start = end + 1;
      if (name.empty()) continue;
      ++examined;
      if (auto bytes = read_text_file((folder / std::string(name)).string())) facts.added += count_lines(*bytes);
    }
  }
  return facts;
}

std::optional<GitIdentity> git_repo_identity(const std::filesystem::path& folder) {
  const std::string dir = folder.string();
  const auto q = query();
  auto common = run(dir, {"rev-parse", "--path-format=absolute", "--git-common-dir"}, q);
  if (!common) return std::nullopt;
  auto top = run(dir, {"rev-parse", "--show-toplevel"}, q);
  if (!top) return std::nullopt;
  GitIdentity identity;
  identity.common_dir = std::string(text::trim(*common));
  // git prints the real top folder: a project reached through a link still lies below it.
  identity.subdir = relative_below(folder, std::string(text::trim(*top))).value_or(std::filesystem::path());
  return identity;
}

GitFactsRefresh git_facts_job(const std::vector<std::filesystem::path>& folders,
                              const std::optional<std::filesystem::path>& status_folder) {
  GitFactsRefresh refresh;
  for (const auto& folder : folders) refresh.facts.emplace_back(read_git_info(folder), folder);
  if (status_folder) {
    refresh.status = repo_status(status_folder->string());
    if (refresh.status) refresh.status_folder = status_folder;
  }
  return refresh;
}

}  // namespace qc::git
