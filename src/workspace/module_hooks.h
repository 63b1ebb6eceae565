#pragma once
// What a module hooks into the workspace, found in the program's module pool
// (`WorkspaceServices::modules`): its part of the workspace's services, what it does as threads
// come and go, and its step of the quit. Each runs on the UI thread unless it says otherwise.

#include <functional>
#include <string>

namespace qc {

class Session;
class Workspace;
struct WorkspaceServices;

// Fills in the services the module answers for (the catalog's probes, the usage bar's refresh)
// before the workspace is made over them.
struct WorkspaceWiring {
  std::function<void(WorkspaceServices& services)> wire;
};

struct ThreadHooks {
  // The thread joined the workspace: made, restored or delegated.
  std::function<void(Workspace& workspace, Session& thread)> made;
  // It changed (its `changed()`), while the workspace is not quitting.
  std::function<void(Workspace& workspace, Session& thread)> changed;
  // It is leaving the workspace (deleted or discarded); its agent is still there.
  std::function<void(Workspace& workspace, Session& thread)> removed;
  // Its file is gone. Called on the writer's lane, so it must not block for long.
  std::function<void(const std::string& thread_id)> file_removed;
};

// A module's part that lives beside the workspace's own objects: bound at the end of the
// workspace's making and unbound as it begins to go, so it may use the workspace in between.
struct WorkspaceBinding {
  std::function<void(Workspace& workspace)> bound;
  std::function<void(Workspace& workspace)> unbound;
};

// The quit's last steps: run once the workspace has saved every thread and stopped every agent,
// in the order the modules were listed.
struct QuitHook {
  std::function<void()> run;
};

}  // namespace qc
