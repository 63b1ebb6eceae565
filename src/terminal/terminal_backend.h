#pragma once
// What drives a terminal's grid: a shell on a local pseudo-terminal (`PtyBackend`), or a shell on a
// linked machine that the remote link carries. Bytes go out (`write`), the size goes out
// (`resize`), the shell's side is closed once when the back end is dropped, and its output comes
// in: parsed into `terminal()` by the back end's own reader, or handed to `feed` when it arrives
// from elsewhere.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_core.h"

namespace qc::terminal {

struct WindowSize;

class TerminalBackend {
 public:
  virtual ~TerminalBackend() = default;

  // The grid, shared with whatever parses into it; every access holds its lock.
  virtual const std::shared_ptr<SharedTerminal>& terminal() const = 0;
  // Queues bytes for the shell without waiting; an empty string does nothing.
  virtual void write(std::string bytes) = 0;
  // Resizes the grid (under its lock) and tells the shell's side.
  virtual void resize(WindowSize size) = 0;
  // Starts ending the shell without waiting for it, so that many end at once (at quit); dropping
  // the back end afterwards finishes the job.
  virtual void hang_up() {}

  // Output that arrived from elsewhere: parsed into the grid under its lock; the answers the
  // program asked of the terminal go back out through `write`. Gives the events it raised.
  std::vector<TerminalEvent> feed(std::string_view bytes);
};

}  // namespace qc::terminal
