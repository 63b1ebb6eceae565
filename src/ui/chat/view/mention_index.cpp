#include "ui/chat/view/mention_index.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "git/runner.h"

namespace qc::chat {
namespace {

std::vector<std::string> with_folders(std::vector<std::string> files) {
  std::set<std::string> folders;
  for (const auto& f : files)
    for (auto slash = f.find('/'); slash != std::string::npos; slash = f.find('/', slash + 1))
      folders.insert(f.substr(0, slash + 1));
  std::vector<std::string> out(folders.begin(), folders.end());
  out.insert(out.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return out;
}

std::vector<std::string> walk(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      if (name == ".git" || name == "target" || name == "node_modules") it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> list_folder_files(const std::string& folder) {
  git::RunOptions q;
  q.query = true;
  auto listed = git::run_bytes(folder, {"ls-files", "-z", "--cached", "--others", "--exclude-standard"}, q);
  if (!listed) return with_folders(walk(folder));
  std::vector<std::string> files;
  const std::string& out = *listed;
  std::set<std::string> seen;
  for (std::size_t start = 0; start < out.size();) {
    auto nul = out.find('\0', start);
    if (nul == std::string::npos) nul = out.size();
    if (nul > start) {
      std::string f = out.substr(start, nul - start);
      if (seen.insert(f).second) files.push_back(std::move(f));
    }
    start = nul + 1;
  }
  std::sort(files.begin(), files.end());
  return with_folders(std::move(files));
}

}  // namespace qc::chat
