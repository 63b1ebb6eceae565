// Keeping the server and the environments in line with the settings, and the server's events,
// with a real client against the workspace's server.
#include <QtNetwork/QTcpServer>

#include "remote/workspace/remote_fixture.h"
#include "session/mirror_applier.h"
#include "session/session.h"
#include "store/settings_patch.h"
#include "workspace/workspace_environments.h"

namespace qc::remote::test {
namespace {

using SyncTest = RemoteFixture;

TEST_F(SyncTest, ServingMakesAKeyOnceAndALeftAloneSyncKeepsTheServer) {
  start_remote();
  EXPECT_EQ(remote->server(), nullptr);
  EXPECT_TRUE(stored_keys.empty()) << "no key while serving is off";

  settings.remote_server = true;
  remote->sync_remote();
  ASSERT_EQ(stored_keys.size(), 1u);
  EXPECT_EQ(stored_keys[0], std::string(48, 'e'));
  ASSERT_NE(remote->server(), nullptr);
  RemoteServer* first = remote->server();
  remote->sync_remote();
  EXPECT_EQ(remote->server(), first) << "nothing changed";
  EXPECT_EQ(server_starts, 1);

  // A client with the stored key is welcomed by it.
  Recorder<RemoteClientEvent> client_events;
  RemoteClientOptions o;
  o.address = "127.0.0.1:" + std::to_string(first->port());
  o.key = stored_keys[0];
  o.name = "laptop";
  o.timings = quick_timings();
  auto client = RemoteClient::connect(o, &client_events, client_events.handler());
  ASSERT_TRUE(client_events.wait_count<RemoteClientEvent::Connected>(1));
  ASSERT_TRUE(qc::test::pump_until([&] { return remote->connected_clients().size() == 1; }, 60000));
  EXPECT_EQ(remote->connected_clients()[0].name, "laptop");

  // A new key drops every client and listens again on the same port.
  const std::uint16_t port = first->port();
  settings.remote_port = port;
  settings.remote_key = "other-key";
  remote->sync_remote();
  EXPECT_TRUE(remote->connected_clients().empty());
  ASSERT_NE(remote->server(), nullptr);
  EXPECT_EQ(remote->server()->port(), port);
  EXPECT_EQ(server_starts, 2);
  EXPECT_TRUE(client_events.wait_count<RemoteClientEvent::Denied>(1)) << "the old key is refused";

  settings.remote_server = false;
  remote->sync_remote();
  EXPECT_EQ(remote->server(), nullptr);
  EXPECT_EQ(stored_keys.size(), 1u);
}

TEST_F(SyncTest, APortInUseIsReportedOnceAndClearedBySwitchingOff) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
  settings = {"key", taken.serverPort(), true, {}};
  start_remote();
  EXPECT_EQ(remote->server(), nullptr);
  ASSERT_TRUE(remote->server_error());
  const std::string prefix = "Couldn't listen on port " + std::to_string(taken.serverPort()) + ": ";
  EXPECT_EQ(remote->server_error()->substr(0, prefix.size()), prefix);
  EXPECT_GT(remote->server_error()->size(), prefix.size());
  remote->sync_remote();
  EXPECT_EQ(server_starts, 1) << "the same settings are not tried again";
  EXPECT_TRUE(remote->connections_snapshot().server_error);

  settings.remote_server = false;
  remote->sync_remote();
  EXPECT_FALSE(remote->server_error());
  EXPECT_FALSE(remote->connections_snapshot().serving);
}

TEST_F(SyncTest, OnlyEnabledHostsWithAnAddressAreConnectedAndAnyChangeReconnects) {
  start_host();
  qc::RemoteHost blank = saved_host("blank");
  blank.address = "   ";
  qc::RemoteHost off = saved_host("off");
  off.enabled = false;
  settings.remotes = {blank, off, saved_host()};
  start_remote();
  ASSERT_EQ(remote->remote_environments().size(), 1u);
  EXPECT_EQ(remote->remote_environments()[0].host.id, "remote-1");
  EXPECT_EQ(remote->remote_environments()[0].state, EnvironmentState::Connecting);
  EXPECT_EQ(connects.size(), 1u);
  wait_connected();

  remote->sync_remote();
  EXPECT_EQ(connects.size(), 1u) << "an unchanged host keeps its client";

  // Renamed: dropped and connected afresh under the same id.
  settings.remotes[2].name = "Studio 2";
  remote->sync_remote();
  EXPECT_EQ(connects.size(), 2u);
  ASSERT_EQ(remote->remote_environments().size(), 1u);
  EXPECT_EQ(remote->environment_label("remote-1"), "Studio 2");
  EXPECT_EQ(remote->remote_environments()[0].state, EnvironmentState::Connecting);

  settings.remotes[2].enabled = false;
  remote->sync_remote();
  EXPECT_TRUE(remote->remote_environments().empty());
  EXPECT_EQ(remote->environment_label("remote-1"), "remote-1") << "an unknown id is its own label";
}

TEST_F(SyncTest, DroppingAHostTakesItsProjectsAndThreadsAndTheFocusMovesOn) {
  start_host();
  settings.remotes = {saved_host()};
  make_repo(root.path() / "local");
  start_remote();
  const std::uint64_t client = wait_connected();

  // The newest local thread.
  Session* local = workspace->new_thread(workspace->ensure_project((root.path() / "local").string()));
  ASSERT_TRUE(local);
  local->updated = wall * 2;  // newer than the first thread the start made
  ThreadSummary summary;
  summary.id = "h-1";
  summary.project = "/srv/app";
  summary.title = "On the host";
  summary.updated = 99;
  host_sends(client, ServerMessage{ServerState{{}, {summary}}}, [&] { return remote->find_remote_session("remote-1", "h-1"); });
  Session* mirror = remote->find_remote_session("remote-1", "h-1");
  workspace->focus_thread(*workspace->project_of(mirror), mirror);

  settings.remotes.clear();
  remote->sync_remote();
  EXPECT_EQ(remote->find_remote_session("remote-1", "h-1"), nullptr);
  for (const Project& p : workspace->projects()) EXPECT_FALSE(p.environment) << p.path;
  EXPECT_EQ(workspace->active(), local) << "the newest remaining thread";
}

TEST_F(SyncTest, AClientThatConnectsGetsTheStateAndSettingsAndIsForgottenWhenItLeaves) {
  settings = {"the-key", 0, true, {}};
  offered = json::Value::object();
  offered["theme"] = "dark";
  start_remote();
  ASSERT_NE(remote->server(), nullptr);

  for (bool notify : {true, false}) {
    SCOPED_TRACE(notify);
    in_app = notify;
    toasts.clear();
    Recorder<RemoteClientEvent> events;
    RemoteClientOptions o;
    o.address = "127.0.0.1:" + std::to_string(remote->server()->port());
    o.key = "the-key";
    o.name = "laptop";
    o.timings = quick_timings();
    auto client = RemoteClient::connect(o, &events, events.handler());
    ASSERT_TRUE(events.wait_count<RemoteClientEvent::Message>(2));
    auto messages = events.all<RemoteClientEvent::Message>();
    EXPECT_TRUE(std::holds_alternative<ServerState>(messages[0]->message.kind)) << "the state first";
    ASSERT_TRUE(std::holds_alternative<ServerSettings>(messages[1]->message.kind));
    EXPECT_EQ(std::get<ServerSettings>(messages[1]->message.kind).values, offered);
    ASSERT_TRUE(qc::test::pump_until([&] { return remote->connected_clients().size() == 1; }, 60000));
    EXPECT_EQ(workspace->environments().link_clients().size(), 1u);
    if (notify) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0].title, "laptop connected.");
    } else {
      EXPECT_TRUE(toasts.empty());
    }
    client.reset();
    ASSERT_TRUE(qc::test::pump_until([&] { return remote->connected_clients().empty(); }, 60000));
    EXPECT_TRUE(workspace->environments().link_clients().empty());
  }
}

TEST_F(SyncTest, DisconnectingAClientEndsItsConnectionAndSettingsAreBroadcastOnlyWhenTheyChanged) {
  settings = {"the-key", 0, true, {}};
  start_remote();
  Recorder<RemoteClientEvent> events;
  RemoteClientOptions o;
  o.address = "127.0.0.1:" + std::to_string(remote->server()->port());
  o.key = "the-key";
  o.name = "laptop";
  o.timings = quick_timings();
  auto client = RemoteClient::connect(o, &events, events.handler());
  ASSERT_TRUE(qc::test::pump_until([&] { return remote->connected_clients().size() == 1; }, 60000));
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Message>(2));

  const QString shared = QString::fromStdString(std::string(environment_setting_key(0)));
  offered["theme"] = "light";
  remote->settings_changed({shared});
  remote->settings_changed({shared});  // the same values: nothing goes out
  offered["theme"] = "ignored";
  remote->settings_changed({QStringLiteral("theme_mode")});  // no offered key changed
  offered["theme"] = "light";
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Message>(3));
  offered["theme"] = "dark";
  remote->settings_changed({shared});
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Message>(4));
  auto messages = events.all<RemoteClientEvent::Message>();
  EXPECT_EQ(std::get<ServerSettings>(messages[2]->message.kind).values["theme"], "light");
  EXPECT_EQ(std::get<ServerSettings>(messages[3]->message.kind).values["theme"], "dark");

  // From the settings window's list of clients.
  workspace->environments().disconnect_client(remote->connected_clients()[0].id);
  EXPECT_TRUE(remote->connected_clients().empty());
  EXPECT_TRUE(events.wait_count<RemoteClientEvent::Failed>(1)) << "its connection ends";
}

}  // namespace
}  // namespace qc::remote::test
