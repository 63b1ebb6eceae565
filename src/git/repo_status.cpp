#include "git/repo_status.h"

#include <future>
#include <unordered_map>

#include "git/counts.h"
#include "git/runner.h"
#include "text/text_cut.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

std::vector<std::string_view> split_nul(std::string_view output) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < output.size()) {
    auto end = output.find('\0', start);
    if (end == std::string_view::npos) end = output.size();
    pieces.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::optional<std::string> trimmed_output(const Result<std::string>& result) {
  if (!result) return std::nullopt;
  std::string text(text::trim(*result));
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

PorcelainStatus parse_porcelain_v2(std::string_view output) {
  PorcelainStatus parsed;
  bool has_ab = false;
  const auto entries = split_nul(output);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto entry = entries[i];
    if (entry.size() < 2 || entry[1] != ' ') continue;
    const std::string_view rest = entry.substr(2);
    // The path is what follows a fixed number of space-separated fields, so it may hold spaces.
    std::size_t fields = 0;
    switch (entry[0]) {
      case '#': {
        const auto space = rest.find(' ');
        if (space == std::string_view::npos) break;
        const auto key = rest.substr(0, space);
        const auto value = rest.substr(space + 1);
        if (key == "branch.oid") parsed.has_head = value != "(initial)";
        if (key == "branch.head" && value != "(detached)") parsed.branch = std::string(value);
        if (key == "branch.upstream") parsed.upstream = std::string(value);
        if (key == "branch.ab") {
          const auto minus = value.find(" -");
          if (value.starts_with('+') && minus != std::string_view::npos) {
            has_ab = true;
            parsed.ahead = parse_count32(value.substr(1, minus - 1)).value_or(0);
            parsed.behind = parse_count32(value.substr(minus + 2)).value_or(0);
          }
        }
        continue;
      }
      case '1': fields = 7; break;
      case '2': fields = 8; ++i; break;  // the source of a rename or copy follows as its own entry
      case 'u': fields = 9; break;
      case '?': fields = 0; break;
      default: continue;
    }
    std::size_t at = 0;
    for (std::size_t f = 0; f < fields && at != std::string_view::npos; ++f) {
      at = rest.find(' ', at);
      if (at != std::string_view::npos) ++at;
    }
    if (at == std::string_view::npos || at >= rest.size()) continue;
    parsed.files.push_back(FileChange{std::string(rest.substr(at)), std::nullopt, std::nullopt});
  }
  // An upstream that is gone has no counts; it is not followed.
  if (!has_ab) parsed.upstream.reset();
  return parsed;
}

void apply_numstat_z(std::string_view output, std::vector<FileChange>& files) {
  std::unordered_map<std::string_view, std::size_t> first_of_path;
  first_of_path.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) first_of_path.emplace(files[i].path, i);
  const auto pieces = split_nul(output);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto row = pieces[i];
    const auto tab1 = row.find('\t');
    if (tab1 == std::string_view::npos) continue;
    const auto tab2 = row.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    std::string_view path = row.substr(tab2 + 1);
    if (path.empty()) {
      // A rename: the source and the destination follow as pieces of their own.
      if (i + 2 >= pieces.size()) break;
      path = pieces[i + 2];
      i += 2;
    }
    auto found = first_of_path.find(path);
    if (found == first_of_path.end()) continue;
    auto& file = files[found->second];
    file.added = parse_count(row.substr(0, tab1));
    file.removed = parse_count(row.substr(tab1 + 1, tab2 - tab1 - 1));
  }
}

std::optional<RepoStatus> repo_status(const std::string& dir) {
  RunOptions q;
  q.query = true;
  // Fails outside a work tree (also inside a .git folder).
  auto top = run(dir, {"rev-parse", "--show-toplevel"}, q);
  if (!top) return std::nullopt;
  RepoStatus status;
  status.top_level = trimmed_output(top).value_or(dir);

  // One walk gives the files, the branch, its upstream and the counts against it; the line counts
  // walk the tree at the same time (without HEAD that diff just fails), and the small ref queries
  // run meanwhile on this thread.
  auto listing = std::async(std::launch::async, [&] {
    return run_bytes(dir, {"status", "--porcelain=v2", "-z", "--branch", "--untracked-files=all"}, q);
  });
  // "-z" keeps paths as bytes (tabs, newlines, non-ASCII), "--no-relative" keeps them from the top.
  auto numstat = std::async(std::launch::async, [&] {
    return run_bytes(dir, {"diff", "--numstat", "-z", "--no-relative", "--no-ext-diff", "--no-textconv", "HEAD"}, q);
  });

  if (auto remotes = run(dir, {"remote"}, q)) {
    for (auto line : text::split_lines(*remotes)) {
      if (line == "origin") status.has_origin = true;
    }
  }
  if (auto head = trimmed_output(run(dir, {"symbolic-ref", "--short", "-q", "refs/remotes/origin/HEAD"}, q))) {
    std::string_view name = *head;
    while (name.starts_with("origin/")) name.remove_prefix(7);
    if (!name.empty()) status.default_branch = std::string(name);
  }
  for (const char* name : {"main", "master"}) {
    if (status.default_branch) break;
    if (run(dir, {"rev-parse", "--verify", "-q", std::string("refs/heads/") + name}, q)) status.default_branch = name;
  }
  std::optional<std::uint32_t> ahead_of_default;
  if (status.default_branch) {
    std::string base = *status.default_branch;
    if (status.has_origin && run(dir, {"rev-parse", "--verify", "-q", "refs/remotes/origin/" + base}, q)) {
      base = "origin/" + base;
    }
    // "--end-of-options" keeps a branch name read from the repository from being taken as an option.
    if (auto count = run(dir, {"rev-list", "--count", "--end-of-options", base + "..HEAD"}, q)) {
      ahead_of_default = parse_count32(text::trim(*count)).value_or(0);
    }
  }

  PorcelainStatus parsed;
  if (auto listed = listing.get()) {
    parsed = parse_porcelain_v2(*listed);
  } else {
    // Without the list the branch and HEAD are still worth knowing.
    parsed.branch = trimmed_output(run(dir, {"symbolic-ref", "--short", "-q", "HEAD"}, q));
    parsed.has_head = static_cast<bool>(run(dir, {"rev-parse", "--verify", "-q", "HEAD"}, q));
  }
  status.files = std::move(parsed.files);
  status.branch = std::move(parsed.branch);
  status.upstream = std::move(parsed.upstream);
  status.ahead = parsed.ahead;
  status.behind = parsed.behind;
  const bool has_head = parsed.has_head;
  if (has_head && ahead_of_default) status.ahead_of_default = *ahead_of_default;

  auto counts = numstat.get();
  if (!status.files.empty()) {
    if (has_head && counts) apply_numstat_z(*counts, status.files);
    for (auto& file : status.files) {
      if (file.added) continue;
      if (auto bytes = read_text_file(status.top_level + "/" + file.path)) {
        file.added = count_newlines(*bytes);
        file.removed = 0;
      }
    }
  }
  // Paths are kept as bytes above so that files can be read; records hold text.
  for (auto& file : status.files) file.path = text::sanitize_utf8(std::move(file.path));
  return status;
}

}  // namespace qc::git
