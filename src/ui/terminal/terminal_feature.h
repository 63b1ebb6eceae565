#pragma once
// The terminal in the window: each thread's drawer under the chat (Ctrl+J) and the side panel's
// "Terminal" surface, both over the thread's one set of terminals, with the drawer's actions and
// keys, and the drawer's height rule. A thread whose folder is on this machine opens local shells;
// one that a linked machine runs opens shells there, when remote terminals are offered. The quit
// ends every shell.

#include <map>
#include <memory>
#include <set>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "process/environment.h"
#include "ui/workspace/feature_host.h"

namespace qc::ui {

class TerminalDrawers;
class TerminalDrawerModel;

inline constexpr std::string_view kTerminalDrawer = "terminal-drawer";
inline constexpr std::string_view kTerminalSurface = "terminal-panel";

class RemoteTerminals;

// Whether a terminal can open for the thread: a local thread whose folder is there, or a thread a
// linked machine runs while `remote` (the linked machines' shells, when offered) can reach it.
bool can_open_terminal(const Workspace& workspace, const Session* thread, const RemoteTerminals* remote);

class TerminalFeature : public Feature {
 public:
  // `shell_env`: the environment shells start from (this process's by default); `remote`: the
  // shells of linked machines, when offered (it outlives the feature).
  explicit TerminalFeature(std::optional<process::Environment> shell_env = std::nullopt,
                           RemoteTerminals* remote = nullptr);
  ~TerminalFeature() override;
  void attach(FeatureHost& host) override;

  TerminalDrawers* drawers() const { return drawers_.get(); }
  TerminalDrawerModel* model(Session* thread);

 private:
  void follow_frame(FeatureHost& host);

  std::optional<process::Environment> shell_env_;
  RemoteTerminals* remote_ = nullptr;
  // Owns the drawer models; they go before the drawers they read.
  std::unique_ptr<QObject> models_owner_;
  std::unique_ptr<TerminalDrawers> drawers_;
  std::map<const Session*, QPointer<TerminalDrawerModel>> models_;
  std::set<const Session*> in_surface_;
  FeatureHost* host_ = nullptr;
};

}  // namespace qc::ui
