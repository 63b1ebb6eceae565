#include "git/turn_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "git/counts.h"
#include "git/runner.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

// The user's runtime folder first (private to them), then the temporary folder.
std::vector<std::string> private_bases() {
  std::vector<std::string> bases;
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(name);
    struct stat st {};
    if (value && value[0] == '/' && ::stat(value, &st) == 0 && S_ISDIR(st.st_mode)) bases.emplace_back(value);
  }
  bases.emplace_back("/tmp");
  return bases;
}

// Copies `from` to a new file `to`; the target is never an existing file or a link.
bool copy_new_file(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || ::write(out, buffer, static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ::close(out);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

std::shared_ptr<SnapshotIndex> SnapshotIndex::create() {
  // mkdtemp makes the folder with mode 0700 and fails rather than reuse or follow anything there.
  for (const auto& base : private_bases()) {
    std::string pattern = base + "/quorline-code-XXXXXX";
    if (::mkdtemp(pattern.data())) {
      return std::shared_ptr<SnapshotIndex>(new SnapshotIndex(pattern, pattern + "/snapshot.index"));
    }
  }
  return std::shared_ptr<SnapshotIndex>(new SnapshotIndex("", ""));
}

SnapshotIndex::~SnapshotIndex() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::string> snapshot_tree(const std::string& dir, const std::string& index_path) {
  if (index_path.empty()) return std::nullopt;
  RunOptions q;
  q.query = true;
  auto git_dir = run(dir, {"rev-parse", "--absolute-git-dir"}, q);
  if (!git_dir) return std::nullopt;
  struct stat st {};
  if (::lstat(index_path.c_str(), &st) != 0) {
    // A failed copy is fine: git then builds the private index from nothing.
    copy_new_file(std::string(text::trim(*git_dir)) + "/index", index_path);
  }
  if (!run_git_with_index(dir, index_path, {"add", "-A", "--", ":/"})) return std::nullopt;
  auto tree = run_git_with_index(dir, index_path, {"write-tree"});
  if (!tree) return std::nullopt;
  std::string id(text::trim(*tree));
  if (id.empty()) return std::nullopt;
  return id;
}

std::vector<FileChange> parse_tree_numstat(std::string_view output) {
  std::vector<FileChange> files;
  std::size_t start = 0;
  while (start < output.size()) {
    auto end = output.find('\0', start);
    if (end == std::string_view::npos) end = output.size();
    auto piece = output.substr(start, end - start);
    start = end + 1;
    auto tab1 = piece.find('\t');
    if (tab1 == std::string_view::npos) continue;
    auto tab2 = piece.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    files.push_back(FileChange{text::utf8_lossy(piece.substr(tab2 + 1)), parse_count(piece.substr(0, tab1)),
                               parse_count(piece.substr(tab1 + 1, tab2 - tab1 - 1))});
  }
  std::stable_sort(files.begin(), files.end(), [](const FileChange& a, const FileChange& b) {
    return std::string_view(a.path) < std::string_view(b.path);
  });
  return files;
}

std::optional<TurnChanges> diff_tree_numstat(const std::string& dir, const std::string& base, const std::string& head) {
  RunOptions q;
  q.query = true;
  auto output =
      run_bytes(dir, {"diff-tree", "-r", "-z", "--numstat", "--no-renames", "--end-of-options", base, head}, q);
  if (!output) return std::nullopt;
  return TurnChanges{base, head, parse_tree_numstat(*output)};
}

}  // namespace qc::git
