#include "git/repository_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "git/git_jobs.h"
#include "git/runner.h"

namespace qc::git {

namespace {

// What a watched folder stands for, and so which of its events count.
enum Kind : unsigned {
  kTree = 1,      // a folder of the work tree: every change
  kGitFiles = 2,  // the git folder itself: HEAD, the index, packed refs, the config
  kRefs = 4,      // a folder below refs
  kInfo = 8,      // info: the exclude file
};

constexpr std::uint32_t kMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

using Paths = RepositoryFolders;

// The folders git ignores as a whole, relative to the top with a trailing slash: their changes
// never show in the status, so they are not watched.
std::set<std::string> ignored_folders(const std::filesystem::path& top) {
  RunOptions q;
  q.query = true;
  std::set<std::string> folders;
  auto out = run_bytes(top.string(), {"ls-files", "--others", "--ignored", "--exclude-standard", "--directory", "-z"}, q);
  if (!out) return folders;
  std::size_t start = 0;
  while (start < out->size()) {
    auto end = out->find('\0', start);
    if (end == std::string::npos) end = out->size();
    std::string_view name(out->data() + start, end - start);
    if (name.ends_with('/')) folders.emplace(name);
    start = end + 1;
  }
  return folders;
}

}  // namespace

struct RepositoryWatch::State {
  struct Repo {
    Paths paths;
    std::map<int, unsigned> wds;  // watch -> kinds
    bool armed = false;
    bool walk = true;  // its folders changed: walk the tree again at the next read
    bool unwatchable = false;
  };
  struct Folder {
    std::string repo;  // the top of its work tree; empty until armed, or outside a repository
    bool changed = true;
  };

  int fd = -1;
  std::size_t max_tree = 0;
  mutable std::mutex mutex;
  std::map<std::string, Folder> folders;
  std::map<std::string, Repo> repos;
  std::unordered_map<int, std::map<std::string, unsigned>> wds;  // watch -> repo -> kinds

  ~State() {
    if (fd >= 0) ::close(fd);
  }

  // Under the mutex.
  void touch(const std::string& repo, bool walk) {
    for (auto& [_, f] : folders)
      if (f.repo == repo) f.changed = true;
    if (walk)
      if (auto r = repos.find(repo); r != repos.end()) r->second.walk = true;
  }
  void release(int wd, const std::string& repo) {
    auto w = wds.find(wd);
    if (w == wds.end()) return;
    w->second.erase(repo);
    if (w->second.empty()) {
      wds.erase(w);
      ::inotify_rm_watch(fd, wd);
    }
  }
  void drop_repo(const std::string& key) {
    auto r = repos.find(key);
    if (r == repos.end()) return;
    for (const auto& [wd, _] : r->second.wds) release(wd, key);
    repos.erase(r);
  }

  void arm(const std::filesystem::path& folder) {
    const std::string name = folder.string();
    const auto paths = repository_folders(folder);
    std::string key;
    {
      std::lock_guard lock(mutex);
      Folder& f = folders[name];
      if (!paths) {
        f.repo.clear();
        return;
      }
      key = paths->top.string();
      f.repo = key;
      Repo& r = repos[key];
      if (!(r.paths == *paths)) {
        r.paths = *paths;
        r.walk = true;
      }
      if (!r.walk || fd < 0) return;
      r.walk = false;  // changes during the walk ask for another
    }

    std::map<int, unsigned> found;
    bool full = false;
    auto add = [&](const std::filesystem::path& dir, unsigned kind) {
      const int wd = ::inotify_add_watch(fd, dir.c_str(), kMask);
      if (wd >= 0) found[wd] |= kind;
      else if (errno == ENOSPC) full = true;
    };
    add(paths->git_dir, kGitFiles);
    add(paths->common_dir, kGitFiles);
    std::error_code error;
    if (std::filesystem::is_directory(paths->common_dir / "info", error)) add(paths->common_dir / "info", kInfo);
    const auto refs = paths->common_dir / "refs";
    add(refs, kRefs);
    for (auto it = std::filesystem::recursive_directory_iterator(
             refs, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) add(it->path(), kRefs);
    }

    const auto ignored = ignored_folders(paths->top);
    std::size_t tree = 1;
    add(paths->top, kTree);
    error.clear();
    for (auto it = std::filesystem::recursive_directory_iterator(
             paths->top, std::filesystem::directory_options::skip_permission_denied, error);
         !error && !full && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_symlink(error) || !it->is_directory(error)) continue;
      if (it->path().filename() == ".git") {
        it.disable_recursion_pending();
        continue;
      }
      auto rel = it->path().lexically_relative(paths->top).generic_string() + "/";
      if (ignored.count(rel)) {
        it.disable_recursion_pending();
        continue;
      }
      if (++tree > max_tree) {
        full = true;
        break;
      }
      add(it->path(), kTree);
    }

    std::lock_guard lock(mutex);
    Repo& r = repos[key];
    for (const auto& [wd, _] : r.wds)
      if (!found.count(wd)) release(wd, key);
    r.wds.clear();
    if (full) {
      // Too big to watch: asked on the timer, as without a watch.
      for (const auto& [wd, kinds] : found) {
        wds[wd][key] = kinds;
        release(wd, key);
      }
      r.unwatchable = true;
      r.armed = false;
      return;
    }
    for (const auto& [wd, kinds] : found) wds[wd][key] = kinds;
    r.wds = std::move(found);
    r.unwatchable = false;
    r.armed = true;
  }
};

RepositoryWatch::RepositoryWatch(std::size_t max_watches_per_tree, QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
  state_->max_tree = max_watches_per_tree;
  state_->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state_->fd >= 0) {
    notifier_ = new QSocketNotifier(state_->fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { read_events(); });
  }
}

RepositoryWatch::~RepositoryWatch() = default;

bool RepositoryWatch::changed(const std::string& folder) const {
  std::lock_guard lock(state_->mutex);
  auto f = state_->folders.find(folder);
  if (f == state_->folders.end() || f->second.changed) return true;
  auto r = state_->repos.find(f->second.repo);
  return r == state_->repos.end() || !r->second.armed || r->second.unwatchable;
}

void RepositoryWatch::reading(const std::string& folder) {
  std::lock_guard lock(state_->mutex);
  state_->folders[folder].changed = false;
}

void RepositoryWatch::keep_only(const std::vector<std::string>& folders) {
  std::lock_guard lock(state_->mutex);
  const std::set<std::string> keep(folders.begin(), folders.end());
  for (auto f = state_->folders.begin(); f != state_->folders.end();)
    f = keep.count(f->first) ? std::next(f) : state_->folders.erase(f);
  std::set<std::string> used;
  for (const auto& [_, f] : state_->folders) used.insert(f.repo);
  std::vector<std::string> unused;
  for (const auto& [key, _] : state_->repos)
    if (!used.count(key)) unused.push_back(key);
  for (const auto& key : unused) state_->drop_repo(key);
}

RepositoryWatch::Arm RepositoryWatch::arm() const {
  return [state = state_](const std::filesystem::path& folder) { state->arm(folder); };
}

std::size_t RepositoryWatch::watch_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->wds.size();
}

void RepositoryWatch::read_events() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(state_->fd, buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard lock(state_->mutex);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += ssize_t(sizeof(inotify_event) + e->len);
      const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
      if (e->mask & IN_Q_OVERFLOW) {
        // Events were lost: everything may have changed.
        for (auto& [_, f] : state_->folders) f.changed = true;
        for (auto& [_, r] : state_->repos) r.walk = true;
        continue;
      }
      auto w = state_->wds.find(e->wd);
      if (w == state_->wds.end()) continue;
      const auto uses = w->second;
      if (e->mask & IN_IGNORED) {
        // The folder is gone (or on a file system that went away).
        for (const auto& [repo, _] : uses)
          if (auto r = state_->repos.find(repo); r != state_->repos.end()) r->second.wds.erase(e->wd);
        state_->wds.erase(w);
        for (const auto& [repo, _] : uses) state_->touch(repo, true);
        continue;
      }
      const bool self = e->mask & (IN_DELETE_SELF | IN_MOVE_SELF);
      const bool new_folder = (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM));
      for (const auto& [repo, kinds] : uses) {
        bool counts = self, walk = self;
        if (kinds & kTree) {
          counts = true;
          walk = walk || new_folder || name == ".gitignore" || name == ".git";
        }
        if ((kinds & kGitFiles) && (name == "HEAD" || name == "index" || name == "packed-refs" || name == "config"))
          counts = true;
        if (kinds & kRefs) {
          counts = true;
          walk = walk || new_folder;
        }
        if ((kinds & kInfo) && name == "exclude") counts = walk = true;
        if (counts) state_->touch(repo, walk);
      }
    }
  }
}

}  // namespace qc::git
