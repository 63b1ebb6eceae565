#include "remote/host/folder_listing.h"

#include <QtCore/QString>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "text/utf8.h"

namespace qc::remote {
namespace fs = std::filesystem;

fs::path expand_user_path(std::string_view typed, const fs::path& home) {
  fs::path joined;
  if (typed.empty() || typed == "~")
    joined = home;
  else if (typed.starts_with("~/"))
    joined = home / fs::path(std::string(typed.substr(2)));
  else
    joined = home / fs::path(std::string(typed));  // an absolute text replaces home
  fs::path folded;
  for (const auto& part : joined) {
    if (part == ".") continue;
    if (part == "..") {
      if (folded.has_relative_path()) folded = folded.parent_path();
      continue;
    }
    if (part.empty()) continue;  // a trailing separator
    folded /= part;
  }
  return folded;
}

namespace {

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

FolderListing list_folders(std::string_view typed, const fs::path& home) {
  FolderListing out;
  const std::string folder = expand_user_path(typed, home).string();
  if (!is_directory(folder)) {
    out.error = "No such folder.";
    return out;
  }
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) {
    const int e = errno;
    out.error = e == EACCES || e == EPERM ? std::string("Can't read this folder: permission denied.")
                                          : "Can't read this folder: " + std::string(std::strerror(e));
    return out;
  }
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  std::size_t count = 0;
  std::vector<std::pair<QString, Folder>> found;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (++count > kListedEntriesMax) {
      out.truncated = true;
      break;
    }
    const std::string path = prefix + std::string(name);
    bool dir_like = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) dir_like = is_directory(path);
    if (!dir_like) continue;
    Folder f;
    f.name = text::utf8_lossy(name);
    f.git = exists(path + "/.git");
    QString key = QString::fromStdString(f.name).toLower();
    found.emplace_back(std::move(key), std::move(f));
    if (found.size() >= kListedFoldersMax) {
      out.truncated = true;
      break;
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.folders.reserve(found.size());
  for (auto& [key, f] : found) out.folders.push_back(std::move(f));
  return out;
}

}  // namespace qc::remote
