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
  // A view over a new shell on the machine that runs `thread`, fed with that shell's output while
  // it lives; null when none can open.
  virtual TerminalView* make_view(Session& thread, const QString& title) = 0;
};

}  // namespace qc::ui
