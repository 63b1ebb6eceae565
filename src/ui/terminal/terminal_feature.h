#pragma once
// The terminal's places in the window until the terminal is built: the drawer under the chat (one
// per thread, opened with its key) and the right panel's "Terminal" surface, both only for a thread
// whose folder exists on this machine.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

inline constexpr std::string_view kTerminalDrawer = "terminal-drawer";
inline constexpr std::string_view kTerminalSurface = "terminal-panel";

// Whether a terminal can open for the thread: a local thread whose folder is there.
bool can_open_terminal(const Workspace& workspace, const Session* thread);

class TerminalFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
  bool drawer_open() const { return drawer_open_; }

 private:
  bool drawer_open_ = false;
};

}  // namespace qc::ui
