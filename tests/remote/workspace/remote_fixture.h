#pragma once
// A real workspace over fresh folders with its link side, the link settings scripted by the
// test, the link's real ends on loopback with short waits, and a scripted host: a real link
// server the test speaks through, recording what the client sends it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "jobs/jobs.h"
#include "remote/link_fixture.h"
#include "remote/host/remote_host.h"
#include "remote/link_services.h"
#include "remote/workspace/remote_workspace.h"
#include "support/event_pump.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace.h"
#include "workspace/workspace_fixture.h"

namespace qc::remote::test {

inline const std::string kHostKey = "k-" + std::string(46, 'a');

// A git repository with one commit, for a project that is a real one.
inline void make_repo(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::string q = "'" + dir.string() + "'";
  const std::string cmd = "git -C " + q + " init -q && git -C " + q + " -c user.name=t -c user.email=t@t commit -q --allow-empty -m init";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The hooks through which a host workspace's own threads reach its link side, once it has one.
inline ThreadHooks host_side_hooks(const std::unique_ptr<RemoteWorkspace>& remote) {
  auto host = [&remote](const Session& s) -> RemoteHost* {
    return remote && remote->host_side() && !s.is_mirror() ? remote->host_side() : nullptr;
  };
  ThreadHooks hooks;
  hooks.made = [host](Workspace&, Session& s) {
    if (RemoteHost* h = host(s)) h->thread_made(s);
  };
  hooks.changed = [host](Workspace&, Session& s) {
    if (RemoteHost* h = host(s)) h->thread_changed(s);
  };
  hooks.removed = [host](Workspace&, Session& s) {
    if (RemoteHost* h = host(s)) h->thread_removed(s);
  };
  return hooks;
}

class RemoteFixture : public qc::test::WorkspaceFixture {
 protected:
  void SetUp() override {
    qc::test::ensure_app();
    factories = LinkServices::standard(&jobs);
    // Counted, so a test sees which ends the sync made.
    auto server = factories.server;
    factories.server = [this, server](RemoteServerOptions o, QObject* r, RemoteServer::EventHandler h) {
      ++server_starts;
      return server(std::move(o), r, std::move(h));
    };
    auto client = factories.client;
    factories.client = [this, client](RemoteClientOptions o, QObject* r, RemoteClient::EventHandler h) {
      connects.push_back(o.address);
      return client(std::move(o), r, std::move(h));
    };
    link = std::make_unique<LinkServices>(factories, quick_timings());
  }
  void TearDown() override {
    if (remote) remote->detach();
  }

  RemoteWorkspaceServices remote_services() {
    RemoteWorkspaceServices s;
    s.remote_settings = [this] { return settings; };
    s.store_key = [this](const std::string& key) {
      stored_keys.push_back(key);
      settings.remote_key = key;
    };
    s.apply_settings_patch = [this](const SettingsPatch& p) { patches.push_back(p); };
    s.offered_values = [this] { return offered; };
    s.in_app_notifications = [this] { return in_app; };
    s.machine_name = [] { return std::string("ws-machine"); };
    s.search_text = [this] { return search; };
    s.new_key = [] { return std::optional<std::string>(std::string(48, 'e')); };
    return s;
  }

  // The workspace and its link side, synced once.
  void start_remote() {
    workspace = start();
    remote = std::make_unique<RemoteWorkspace>(*link, jobs, remote_services(), &terminals);
    remote->attach(*workspace);
  }

  // A scripted host on loopback with `kHostKey`.
  void start_host() {
    RemoteServerOptions o;
    o.key = kHostKey;
    o.host_name = "studio";
    o.timings = quick_timings();
    auto started = RemoteServer::start(std::move(o), &host_events, host_events.handler());
    ASSERT_TRUE(started) << started.error().text();
    host = std::move(*started);
  }
  qc::RemoteHost saved_host(std::string id = "remote-1", std::string name = "Studio") {
    qc::RemoteHost h;
    h.id = std::move(id);
    h.name = std::move(name);
    h.address = "127.0.0.1:" + std::to_string(host ? host->port() : 9);
    h.key = kHostKey;
    h.enabled = true;
    h.settings_offered = true;
    return h;
  }
  // The client the host welcomed, once the environment says it is connected.
  std::uint64_t wait_connected(const std::string& id = "remote-1") {
    EXPECT_TRUE(qc::test::pump_until([&] {
      const RemoteEnvironment* e = remote->find_environment(id);
      return e && e->state == EnvironmentState::Connected && host_events.count<RemoteServerEvent::Connected>() > 0;
    }, 60000));
    auto all = host_events.all<RemoteServerEvent::Connected>();
    return all.empty() ? 0 : all.back()->client;
  }
  // What the client sent the host so far.
  std::vector<ClientMessage> received() const {
    std::vector<ClientMessage> out;
    for (auto* m : host_events.all<RemoteServerEvent::Message>()) out.push_back(m->message);
    return out;
  }
  template <class Kind>
  std::vector<Kind> received_of() const {
    std::vector<Kind> out;
    for (const ClientMessage& m : received())
      if (auto* k = std::get_if<Kind>(&m.kind)) out.push_back(*k);
    return out;
  }
  template <class Kind>
  bool wait_received(std::size_t n) {
    return qc::test::pump_until([&] { return received_of<Kind>().size() >= n; }, 60000);
  }
  // Sends from the host and waits until `done` holds on this side.
  void host_sends(std::uint64_t client, ServerMessage message, const std::function<bool()>& done) {
    host->send(client, message);
    EXPECT_TRUE(qc::test::pump_until(done, 60000)) << message.tag();
  }

  LinkServices::Factories factories;
  std::unique_ptr<LinkServices> link;
  int server_starts = 0;
  std::vector<std::string> connects;
  settings_store::RemoteSettings settings{"", 0, false, {}};
  std::vector<std::string> stored_keys;
  std::vector<SettingsPatch> patches;
  json::Value offered = json::Value::object();
  bool in_app = true;
  std::string search;
  ui::MirrorTerminals terminals;
  std::unique_ptr<Workspace> workspace;
  std::unique_ptr<RemoteWorkspace> remote;
  ServerEvents host_events;
  std::unique_ptr<RemoteServer> host;
};

}  // namespace qc::remote::test
