#pragma once
// Which folders' git answers may have changed, learnt from the files git reads (HEAD, the index,
// the refs, the config and the work tree's folders) rather than by asking git again. A folder it
// cannot vouch for (not in a repository, a tree too big to watch, no inotify) always counts as
// changed, so its reader falls back to asking on its timer.

#include <QObject>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace qc::git {

class RepositoryWatch : public QObject {
 public:
  // Folders of one work tree past this many are not watched (inotify watches are a per-user
  // budget shared with every other program).
  static constexpr std::size_t kMaxWatchesPerTree = 8192;

  explicit RepositoryWatch(std::size_t max_watches_per_tree = kMaxWatchesPerTree, QObject* parent = nullptr);
  ~RepositoryWatch() override;
  RepositoryWatch(const RepositoryWatch&) = delete;
  RepositoryWatch& operator=(const RepositoryWatch&) = delete;

  // Whether the folder must be read again: changed since its last read began, never read, or
  // not watched. UI thread.
  bool changed(const std::string& folder) const;
  // A read of the folder is about to be handed to a job; changes from now on count again.
  // UI thread.
  void reading(const std::string& folder);
  // Drops the watches of every folder not named. UI thread.
  void keep_only(const std::vector<std::string>& folders);

  // Makes sure the folder's repository is watched, walking its tree when its folders changed.
  // Blocking: call it from the job that reads the folder, before git runs, so that no change
  // made after git looked is missed. Any thread; the returned function is safe to call after the
  // watch is gone.
  using Arm = std::function<void(const std::filesystem::path&)>;
  Arm arm() const;

  // The inotify watches in place (for tests and the idle benchmark).
  std::size_t watch_count() const;

 private:
  struct State;
  void read_events();

  std::shared_ptr<State> state_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qc::git
