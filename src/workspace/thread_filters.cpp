#include "workspace/thread_filters.h"

#include <algorithm>
#include <iterator>

#include "session/session.h"
#include "timeline/timeline_helpers.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

template <typename Keep>
std::vector<Session*> keep(const std::vector<Session*>& threads, Keep wanted) {
  std::vector<Session*> out;
  std::copy_if(threads.begin(), threads.end(), std::back_inserter(out),
               [&](const Session* s) { return s && wanted(*s); });
  return out;
}

}  // namespace

std::vector<Session*> pinned_threads(const std::vector<Session*>& threads) {
  return keep(threads, [](const Session& s) { return s.pinned; });
}

std::vector<Session*> unsettled_threads(const std::vector<Session*>& threads) {
  return keep(threads, [](const Session& s) { return !s.settled; });
}

std::vector<Session*> threads_with_first_message(const std::vector<Session*>& threads) {
  return keep(threads, [](const Session& s) { return s.has_first_message(); });
}

bool shares_worktree(const Session& other, const Session& deleted, std::string_view folder) {
  if (&other == &deleted || !other.worktree) return false;
  return same_path(other.worktree->root.string(), folder);
}

}  // namespace qc
