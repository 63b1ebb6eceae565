#pragma once
// The workspace's undo of thread actions: the log of the last batch (`UndoLog`, its rules), the
// timer that closes its 5-second window and lets discarded drafts go, and taking a batch back.

#include <QtCore/QTimer>

#include <optional>
#include <string>

#include "workspace/undo_log.h"

namespace qc {

class Workspace;

class WorkspaceUndo {
 public:
  explicit WorkspaceUndo(Workspace& workspace);
  WorkspaceUndo(const WorkspaceUndo&) = delete;
  WorkspaceUndo& operator=(const WorkspaceUndo&) = delete;

  // Records an action on one thread; the window restarts.
  void push_undo(UndoEntry entry);
  // The undo window's end, when due at now(); the timer calls it.
  void expire_undo();
  // Takes the latest batch back; false when there is nothing to undo (the key goes on).
  bool undo_thread_action();
  // The undo bar's text; none hides the bar.
  std::optional<std::string> undo_bar_label() const { return log_.label(); }
  const UndoLog& undo_log() const { return log_; }

 private:
  void arm_undo_timer();

  Workspace& workspace_;
  UndoLog log_;
  QTimer timer_;
};

}  // namespace qc
