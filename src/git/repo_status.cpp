#include "git/repo_status.h"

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

bool is_rename_or_copy(char code) { return code == 'R' || code == 'C'; }

}  // namespace

std::vector<FileChange> parse_porcelain_status(std::string_view output) {
  std::vector<FileChange> files;
  const auto entries = split_nul(output);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto entry = entries[i];
    if (entry.size() < 4) continue;
    // A rename found in the work tree (after `add -N`) carries its source in the second column.
    if (is_rename_or_copy(entry[0]) || is_rename_or_copy(entry[1])) ++i;
    files.push_back(FileChange{std::string(entry.substr(3)), std::nullopt, std::nullopt});
  }
  return files;
}

void apply_numstat_z(std::string_view output, std::vector<FileChange>& files) {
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
    for (auto& file : files) {
      if (file.path == path) {
        file.added = parse_count(row.substr(0, tab1));
        file.removed = parse_count(row.substr(tab1 + 1, tab2 - tab1 - 1));
        break;
      }
    }
  }
}

std::optional<RepoStatus> repo_status(const std::string& dir) {
  RunOptions q;
  q.query = true;
  if (!run(dir, {"rev-parse", "--is-inside-work-tree"}, q)) return std::nullopt;
  RepoStatus status;
  status.top_level = trimmed_output(run(dir, {"rev-parse", "--show-toplevel"}, q)).value_or(dir);
  status.branch = trimmed_output(run(dir, {"symbolic-ref", "--short", "-q", "HEAD"}, q));

  auto listed = run_bytes(dir, {"status", "--porcelain", "-z", "--untracked-files=all"}, q);
  if (listed) status.files = parse_porcelain_status(*listed);

  const bool has_head = static_cast<bool>(run(dir, {"rev-parse", "--verify", "-q", "HEAD"}, q));
  if (has_head && !status.files.empty()) {
    // "-z" keeps paths as bytes (tabs, newlines, non-ASCII), "--no-relative" keeps them from the top.
    auto numstat =
        run_bytes(dir, {"diff", "--numstat", "-z", "--no-relative", "--no-ext-diff", "--no-textconv", "HEAD"}, q);
    if (numstat) apply_numstat_z(*numstat, status.files);
  }
  for (auto& file : status.files) {
    if (file.added) continue;
    if (auto bytes = read_text_file(status.top_level + "/" + file.path)) {
      file.added = count_newlines(*bytes);
      file.removed = 0;
    }
  }
  // Paths are kept as bytes above so that files can be read; records hold text.
  for (auto& file : status.files) file.path = text::sanitize_utf8(std::move(file.path));

  status.upstream = trimmed_output(run(dir, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}"}, q));
  if (status.upstream) {
    if (auto counts = run(dir, {"rev-list", "--left-right", "--count", "HEAD...@{upstream}"}, q)) {
      std::vector<std::string_view> parts;
      std::string_view rest = *counts;
      while (!rest.empty()) {
        auto start = rest.find_first_not_of(" \t\r\n\f\v");
        if (start == std::string_view::npos) break;
        auto end = rest.find_first_of(" \t\r\n\f\v", start);
        parts.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end);
      }
      if (parts.size() > 0) status.ahead = parse_count32(parts[0]).value_or(0);
      if (parts.size() > 1) status.behind = parse_count32(parts[1]).value_or(0);
    }
  }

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

  if (has_head && status.default_branch) {
    std::string base = *status.default_branch;
    if (status.has_origin && run(dir, {"rev-parse", "--verify", "-q", "refs/remotes/origin/" + base}, q)) {
      base = "origin/" + base;
    }
    // "--end-of-options" keeps a branch name read from the repository from being taken as an option.
    if (auto count = run(dir, {"rev-list", "--count", "--end-of-options", base + "..HEAD"}, q)) {
      status.ahead_of_default = parse_count32(text::trim(*count)).value_or(0);
    }
  }
  return status;
}

}  // namespace qc::git
