// The workspace's keys of threads, and where the focus goes when the active thread leaves the list.
#include <algorithm>

#include "timeline/timeline_helpers.h"
#include "workspace/workspace.h"

namespace qc {

std::uint64_t Workspace::thread_key(const Session* session) const {
  if (auto it = books_.find(session); it != books_.end()) return it->second.key;
  for (const auto& [key, draft] : discarded_)
    if (draft == session) return key;
  return 0;
}

Session* Workspace::thread_by_key(std::uint64_t key) const {
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : it->second;
}

std::vector<Session*> Workspace::threads_by_keys(const std::vector<std::uint64_t>& keys) const {
  std::vector<Session*> out;
  for (auto key : keys)
    if (Session* s = thread_by_key(key)) out.push_back(s);  // a thread gone since the menu was built is skipped
  return out;
}

std::optional<std::string> Workspace::thread_path(const Session* session) const {
  if (session->worktree) return session->worktree->root.string();
  if (auto index = project_of(session)) return projects_[*index].path;
  return std::nullopt;
}

std::optional<std::string> Workspace::thread_branch(const Session* session) const {
  if (session->worktree) return session->worktree->branch;
  if (auto index = project_of(session)) {
    const auto& git = projects_[*index].git;
    if (git && git->branch) return *git->branch;
  }
  return std::nullopt;
}

void Workspace::ask(ConfirmRequest request) const {
  if (services_.confirm)
    services_.confirm(std::move(request));
  else if (request.declined)
    request.declined();
}

void Workspace::hand_focus_on(Session* session) {
  if (!session || session != active_) return;
  std::vector<std::uint64_t> list;
  if (listed_threads_) {
    const SidebarSections sections = listed_threads_();
    for (const auto& e : sections.pinned) list.push_back(e.thread);
    for (const auto& e : sections.inbox) list.push_back(e.thread);
  } else {
    // Without a sidebar: pinned threads, then the rest of the inbox, newest first.
    std::vector<Session*> shown;
    const std::uint64_t now_ms = wall_now(services_);
    for (Session* s : threads()) {
      if (s->archived || s->settled || s->delegation || !s->has_first_message()) continue;
      if (s->snoozed_until && *s->snoozed_until > now_ms) continue;
      shown.push_back(s);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Session* a, const Session* b) {
      if (a->pinned != b->pinned) return a->pinned;
      return a->updated > b->updated;
    });
    for (Session* s : shown) list.push_back(thread_key(s));
  }
  const std::uint64_t key = thread_key(session);
  std::optional<std::uint64_t> next;
  if (auto it = std::find(list.begin(), list.end(), key); it != list.end()) {
    if (it + 1 != list.end())
      next = *(it + 1);
    else if (it != list.begin())
      next = *(it - 1);
  } else if (!list.empty()) {
    next = list.front();
  }
  if (next)
    if (Session* s = thread_by_key(*next); s && s != session)
      if (auto project = project_of(s)) {
        focus_thread(*project, s);
        return;
      }
  auto project = project_of(session);
  new_thread(project ? *project : focus_index_);
}

}  // namespace qc
