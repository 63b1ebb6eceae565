// What a linked host tells this machine: its connection states and its messages, applied to the
// workspace's remote projects and mirror threads.
#include <unordered_set>

#include "remote/workspace/remote_workspace.h"
#include "session/mirror_applier.h"
#include "session/session.h"
#include "store/settings_patch.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/remote_connections.h"
#include "modules/module_host.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::remote {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void RemoteWorkspace::apply_host_message(const std::string& environment, RemoteClientEvent&& event) {
  if (!workspace_) return;
  std::visit(Overloaded{
                 [&](RemoteClientEvent::Connecting&) { apply_connection(environment, EnvironmentState::Connecting, {}); },
                 [&](RemoteClientEvent::Connected& c) {
                   apply_connection(environment, EnvironmentState::Connected, std::move(c.host));
                 },
                 [&](RemoteClientEvent::Failed& f) {
                   apply_connection(environment, EnvironmentState::Failed, std::move(f.message));
                 },
                 [&](RemoteClientEvent::Denied& d) {
                   apply_connection(environment, EnvironmentState::Denied, std::move(d.reason));
                 },
                 [&](RemoteClientEvent::Message& m) {
                   std::visit(Overloaded{
                                  [](ServerWelcome&) {},
                                  [](ServerDenied&) {},
                                  [&](ServerState& s) { apply_state(environment, std::move(s)); },
                                  [&](ServerThread& t) {
                                    if (Session* s = find_remote_session(environment, t.summary.id)) apply_detail(*s, t);
                                  },
                                  [&](ServerCreated& c) {
                                    for (const Project& p : workspace_->projects()) {
                                      if (p.environment != environment) continue;
                                      for (Session* s : p.threads)
                                        if (s->remote && s->remote->pending() && s->remote->reference == c.reference)
                                          return bind_host_thread(*s, c.thread);
                                    }
                                  },
                                  [&](ServerError& e) {
                                    if (workspace_->services().toast)
                                      workspace_->services().toast({"error", environment_label(environment), e.message});
                                  },
                                  [&](ServerSettings& s) { apply_settings(environment, s); },
                                  [&](ServerFolders& f) { apply_folders(environment, f); },
                                  [&](ServerProjectAdded& a) { apply_project_added(environment, a); },
                                  [&](ServerTerminalOutput& o) { apply_terminal_output(environment, o); },
                                  [&](ServerTerminalExited& x) { apply_terminal_exited(environment, x); },
                                  [&](ServerDeviceReply& r) { apply_device_reply(environment, r); },
                                  [&](ServerDeviceState& s) { apply_device_state(environment, s); },
                                  [&](ServerDeviceOpened& o) { apply_device_opened(environment, o); },
                                  [&](ServerDeviceClosed& c) { apply_device_closed(environment, c); },
                              },
                              m.message.kind);
                 },
             },
             event.value);
}

void RemoteWorkspace::apply_connection(const std::string& environment, EnvironmentState state, std::string text) {
  const bool connected = state == EnvironmentState::Connected;
  if (!connected && terminals_) terminals_->link_lost(environment);
  RemoteEnvironment* e = environment_of(environment);
  if (e) {
    e->state = state;
    e->state_text = std::move(text);
    if (e->link) e->link->set_welcomed(connected);
  }
  if (auto it = device_links_.find(environment); it != device_links_.end()) it->second->set_welcomed(connected);
  if (connected) {
    if (auto devices = device_link(environment)) {
      devices->set_welcomed(true);
      devices->watch();
    }
    for (const Project& p : workspace_->projects()) {
      if (p.environment != environment) continue;
      for (Session* s : p.threads) {
        if (!s->remote || !s->remote->subscribed) continue;
        s->remote->subscribed = false;
        if (s->remote->thread && s->remote->client) {
          s->remote->client->send(ClientMessage{ClientSubscribe{*s->remote->thread}});
          s->remote->subscribed = true;
        }
      }
    }
  }
  emit changed();
  emit workspace_->changed();
}

void RemoteWorkspace::apply_state(const std::string& environment, ServerState&& state) {
  for (const ProjectInfo& info : state.projects) {
    const std::size_t index = workspace_->ensure_remote_project(environment, info.path.string(), info.name);
    std::optional<git::GitFacts> facts;
    if (info.git) facts = git::GitFacts{info.branches, info.branch, info.added, info.removed};
    workspace_->set_remote_project_git(index, std::move(facts));
  }
  std::unordered_set<std::string> listed;
  listed.reserve(state.threads.size());
  for (const ThreadSummary& t : state.threads) listed.insert(t.id);
  std::vector<Session*> gone;
  for (const Project& p : workspace_->projects()) {
    if (p.environment != environment) continue;
    for (Session* s : p.threads)
      if (s->remote && s->remote->thread && !listed.contains(*s->remote->thread)) gone.push_back(s);
  }
  bool active_went = false;
  for (Session* s : gone) {
    active_went = active_went || s == workspace_->active();
    workspace_->discard_thread(s);
  }
  if (active_went) refocus();
  RemoteEnvironment* e = environment_of(environment);
  for (const ThreadSummary& summary : state.threads) {
    if (Session* s = find_remote_session(environment, summary.id)) {
      if (s->remote) s->remote->attention = summary.attention;
      apply_summary(*s, summary);
      continue;
    }
    if (!e) continue;
    RemoteThreadLink link;
    link.environment = environment;
    link.thread = summary.id;
    link.client = e->link;
    link.attention = summary.attention;
    const std::size_t project = workspace_->ensure_remote_project(environment, summary.project.string());
    workspace_->add_thread(project, mirror(summary, std::move(link), workspace_->session_services()));
  }
  emit workspace_->changed();
}

void RemoteWorkspace::apply_settings(const std::string& environment, const ServerSettings& settings) {
  RemoteEnvironment* e = environment_of(environment);
  if (!e) return;
  e->offered_settings = apply_settings_patch(Settings::defaults(), settings.values);
  if (!e->host.settings_offered && workspace_->services().modules) {
    if (auto* offers = workspace_->services().modules->find<SettingsOffers>()) {
      // Our copy first: the saved flag the offer writes must not look like a changed host.
      e->host.settings_offered = true;
      offers->offer_settings({environment, remote::environment_label(e->host), *e->offered_settings});
    }
  }
  emit changed();
  emit workspace_->changed();
}

void RemoteWorkspace::apply_folders(const std::string& environment, const ServerFolders& folders) {
  LinkedFolderListing listing{environment, folders.path, {}, folders.truncated, folders.error};
  for (const Folder& f : folders.folders) listing.folders.emplace_back(f.name, f.git);
  workspace_->environments().receive_folders(listing);
}

void RemoteWorkspace::apply_project_added(const std::string& environment, const ServerProjectAdded& added) {
  const std::size_t project = workspace_->ensure_remote_project(environment, added.path.string());
  new_remote_thread(project);
}

Session* RemoteWorkspace::new_remote_thread(std::size_t project) {
  if (!workspace_ || project >= workspace_->projects().size() || !workspace_->projects()[project].environment)
    return nullptr;
  return workspace_->new_thread(project);
}

std::optional<RemoteThreadLink> RemoteWorkspace::draft_link(const std::string& id) {
  const RemoteEnvironment* e = find_environment(id);
  if (!e) return std::nullopt;
  RemoteThreadLink link;
  link.environment = id;
  link.client = e->link;
  return link;
}

void RemoteWorkspace::subscribe_active() {
  Session* s = workspace_ ? workspace_->active() : nullptr;
  if (!s || !s->remote || s->remote->subscribed || !s->remote->thread || !s->remote->client) return;
  if (s->remote->pending()) return;
  s->remote->subscribed = true;
  s->remote->client->send(ClientMessage{ClientSubscribe{*s->remote->thread}});
}

}  // namespace qc::remote
