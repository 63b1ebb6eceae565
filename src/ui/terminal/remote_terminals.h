#pragma once
// Terminals of threads that a linked machine runs: their shells run there. The remote link's module
// adds one to the module host's pool; without it such a thread opens no terminal.

#include <QtCore/QString>

namespace qc {
class Session;
}

namespace qc::ui {

class TerminalView;

class RemoteTerminals {
 public:
  virtual ~RemoteTerminals() = default;
  // The thread's machine is linked and its link is up: a shell can be asked for there.
  virtual bool can_open(const Session& thread) const = 0;
  // A view over a new shell on the machine that runs `thread`, fed with that shell's output while
  // it lives; null when none can open (the link is down or missing), and then nothing is sent.
  virtual TerminalView* make_view(Session& thread, const QString& title) = 0;
};

}  // namespace qc::ui
