#include "remote/workspace/remote_workspace_module.h"

#include "jobs/jobs.h"
#include "remote/host/peer_settings.h"
#include "remote/host/remote_host.h"
#include "remote/workspace/linked_devices.h"
#include "remote/workspace/remote_workspace.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace.h"

namespace qc::remote {

namespace {

// This machine's own threads, for the host side; mirrors of other hosts are never published.
RemoteHost* host_for(RemoteWorkspace& remote, Workspace& workspace, const Session& thread) {
  if (remote.workspace() != &workspace || thread.is_mirror()) return nullptr;
  return remote.host_side();
}

}  // namespace

void RemoteWorkspaceModule::attach(modules::ModuleHost& host) {
  auto* link = host.find<LinkServices>();
  auto* jobs = host.find<jobs::Jobs>();
  if (!link || !jobs) return;
  auto* settings = host.find<settings::SettingsService>();
  auto change = [settings](const std::function<void(Settings&)>& fn) {
    if (settings) settings->update(fn);
  };
  RemoteWorkspaceServices services = RemoteWorkspaceServices::defaults(change);
  if (settings) services.apply_settings_patch = peer_patch_writer(*settings);
  auto& remote = host.emplace<RemoteWorkspace>(*link, *jobs, std::move(services), host.find<ui::MirrorTerminals>());
  host.add_shared<ConnectionsStatus>(remote);
  host.add_shared<LinkedDevices>(remote.linked_devices());
  host.add_shared<EnvironmentDeviceLinks>(remote);
  host.emplace<WorkspaceBinding>(WorkspaceBinding{
      [&remote, &host](Workspace& workspace) {
        if (auto* events = host.find<MirrorDeviceEvents>()) remote.set_device_events(events);
        remote.attach(workspace);
      },
      [&remote](Workspace& workspace) {
        if (remote.workspace() == &workspace) remote.detach();
      }});
  ThreadHooks hooks;
  hooks.made = [&remote](Workspace& w, Session& s) {
    if (auto* h = host_for(remote, w, s)) h->thread_made(s);
  };
  hooks.changed = [&remote](Workspace& w, Session& s) {
    if (auto* h = host_for(remote, w, s)) h->thread_changed(s);
  };
  hooks.removed = [&remote](Workspace& w, Session& s) {
    if (auto* h = host_for(remote, w, s)) h->thread_removed(s);
  };
  host.emplace<ThreadHooks>(std::move(hooks));
  // The clients see the link close before the agents stop.
  host.emplace<QuitHook>(QuitHook{[&remote] { remote.detach(); }});
}

}  // namespace qc::remote
