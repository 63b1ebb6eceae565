#pragma once
// The user's actions on whole threads, as the menus, rows and keys run them: pin, unpin, settle
// (with its confirmation), snooze, wake, unread, archive, rename, restore, regenerate titles,
// delete (asked first), discard a draft, a new thread on a thread's branch, stop a subagent. The
// undoable ones record their undo (`Workspace::undo`).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workspace/workspace_services.h"

namespace qc {

class Session;
class Workspace;

class WorkspaceThreadActions {
 public:
  using Clock = WorkspaceServices::Clock;

  explicit WorkspaceThreadActions(Workspace& workspace);
  WorkspaceThreadActions(const WorkspaceThreadActions&) = delete;
  WorkspaceThreadActions& operator=(const WorkspaceThreadActions&) = delete;

  void pin_thread(Session* session);
  void unpin_thread(Session* session);  // asks first when confirm_unpin is on
  void unpin_threads(const std::vector<Session*>& sessions);
  // With `confirm_settle` on, the first press only arms the confirmation.
  void settle_thread(Session* session);
  void settle_threads(const std::vector<Session*>& sessions);
  void unsettle_thread(Session* session);
  void snooze_thread(const std::vector<Session*>& sessions, std::uint64_t until_ms);
  void wake_thread(Session* session);
  void mark_threads_unread(const std::vector<Session*>& sessions);
  void archive_thread(Session* session);
  void restore_archived_thread(Session* session);
  // The title the user typed, trimmed; an empty one is refused with a toast.
  void rename_thread(Session* session, const std::string& text);
  // False when none of them has a model to make a title with (a toast says so).
  bool regenerate_titles(const std::vector<Session*>& sessions);
  void confirm_delete_threads(const std::vector<Session*>& sessions);
  void discard_draft(Session* session);
  // A new thread in the source's project, on its worktree and branch, opened.
  Session* new_thread_on_branch(Session* source);
  // Stops a delegated child thread from the subagents panel.
  void stop_subagent(const std::string& child_id);

  // The thread whose settle waits for its second press, and since when.
  const std::optional<std::pair<Session*, Clock::time_point>>& settle_confirm() const { return settle_confirm_; }

 private:
  friend class Workspace;              // a thread that leaves is forgotten
  friend class WorkspaceHousekeeping;  // the tick lets an old confirmation go

  // A confirmation older than two whole seconds goes; true when one went.
  bool expire_confirmations(Clock::time_point now);
  void forget(const Session* session);

  Workspace& workspace_;
  std::optional<std::pair<Session*, Clock::time_point>> settle_confirm_;
};

}  // namespace qc
