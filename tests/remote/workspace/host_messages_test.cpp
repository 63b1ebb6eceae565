// A linked host's messages applied on this machine: a scripted host (a real link server) sends
// them to the workspace's environment over loopback, and what the client answers is what the
// host receives.
#include <QtCore/QByteArray>
#include <QtTest/QSignalSpy>

#include <atomic>
#include <thread>
#include <QtTest/QSignalSpy>

#include "remote/remote_device_link.h"
#include "remote/workspace/linked_devices.h"
#include "remote/workspace/remote_fixture.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "workspace/workspace_environments.h"
#include "ui/terminal/terminal_view.h"

namespace qc::remote::test {
namespace {

ThreadSummary summary_of(std::string id, std::string project, std::string title = "A thread") {
  ThreadSummary s;
  s.id = std::move(id);
  s.project = std::move(project);
  s.title = std::move(title);
  s.status = "idle";
  s.created = 1;
  s.updated = 2;
  return s;
}

class HostMessagesTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    start_host();
    settings.remotes = {saved_host()};
    start_remote();
    client = wait_connected();
  }
  std::vector<const Project*> remote_projects(const std::string& environment = "remote-1") const {
    std::vector<const Project*> out;
    for (const Project& p : workspace->projects())
      if (p.environment == environment) out.push_back(&p);
    return out;
  }
  std::size_t watches() const {
    std::size_t n = 0;
    for (const ClientDevice& d : received_of<ClientDevice>()) n += d.request == 0;
    return n;
  }
  std::uint64_t client = 0;
};

TEST_F(HostMessagesTest, StateMakesProjectsAndMirrorsAndFollowsTheHost) {
  EXPECT_TRUE(qc::test::pump_until([&] { return watches() == 2; }, 60000)) << "a new device link watches, then the welcome";
  ProjectInfo app{"/srv/app", "App", std::string("main"), {"main", "dev"}, true, 3, 1};
  ProjectInfo plain{"/srv/plain", "Plain", std::nullopt, {}, false, 0, 0};
  host_sends(client,
             ServerMessage{ServerState{{app, plain},
                                       {summary_of("h-1", "/srv/app"), summary_of("h-2", "/srv/unknown/folder")}}},
             [&] { return remote->find_remote_session("remote-1", "h-2"); });
  auto projects = remote_projects();
  ASSERT_EQ(projects.size(), 3u);
  EXPECT_EQ(projects[0]->name, "App");
  ASSERT_TRUE(projects[0]->git);
  EXPECT_EQ(projects[0]->git->branches, (std::vector<std::string>{"main", "dev"}));
  EXPECT_EQ(projects[0]->git->added, 3u);
  EXPECT_FALSE(projects[1]->git);
  EXPECT_EQ(projects[2]->name, "folder") << "a folder the host did not list is named after its last part";
  Session* h1 = remote->find_remote_session("remote-1", "h-1");
  ASSERT_TRUE(h1 && h1->remote);
  EXPECT_FALSE(h1->remote->subscribed);
  EXPECT_EQ(h1->title, "A thread");

  // A summary applies to the thread it names; a changed project name is not taken over.
  app.name = "Renamed";
  auto renamed = summary_of("h-1", "/srv/app", "Renamed thread");
  host_sends(client, ServerMessage{ServerState{{app}, {renamed, summary_of("h-2", "/srv/unknown/folder")}}},
             [&] { return h1->title == "Renamed thread"; });
  EXPECT_EQ(remote_projects()[0]->name, "App");
  EXPECT_EQ(remote_projects().size(), 3u) << "projects the host no longer lists stay";

  // Focusing follows it; the host's thread window brings it up to date.
  workspace->focus_thread(*workspace->project_of(h1), h1);
  ASSERT_TRUE(wait_received<ClientSubscribe>(1));
  EXPECT_EQ(received_of<ClientSubscribe>()[0].thread, "h-1");
  ServerThread thread;
  thread.summary = summary_of("h-1", "/srv/app", "Streaming");
  thread.summary.status = "working";
  host_sends(client, ServerMessage{thread}, [&] { return h1->remote->loaded; });
  EXPECT_EQ(h1->title, "Streaming");

  // A thread the host no longer lists goes; a draft stays.
  Session* draft = remote->new_remote_thread(*workspace->project_of(h1));
  ASSERT_TRUE(draft && draft->remote && draft->remote->draft());
  host_sends(client, ServerMessage{ServerState{{}, {}}},
             [&] { return !remote->find_remote_session("remote-1", "h-2"); });
  EXPECT_EQ(remote->find_remote_session("remote-1", "h-1"), nullptr);
  bool draft_kept = false;
  for (Session* s : workspace->threads()) draft_kept = draft_kept || s == draft;
  EXPECT_TRUE(draft_kept);
}

TEST_F(HostMessagesTest, AReconnectionWatchesAgainAndRenewsOnlyTheSubscribedThreads) {
  host_sends(client, ServerMessage{ServerState{{}, {summary_of("h-1", "/srv/app"), summary_of("h-2", "/srv/app")}}},
             [&] { return remote->find_remote_session("remote-1", "h-2"); });
  Session* h1 = remote->find_remote_session("remote-1", "h-1");
  workspace->focus_thread(*workspace->project_of(h1), h1);
  ASSERT_TRUE(wait_received<ClientSubscribe>(1));
  ASSERT_TRUE(qc::test::pump_until([&] { return watches() == 2; }, 60000));

  host->disconnect(client);
  ASSERT_TRUE(qc::test::pump_until([&] {
    return host_events.count<RemoteServerEvent::Connected>() == 2 &&
           remote->find_environment("remote-1")->state == EnvironmentState::Connected;
  }, 60000));
  ASSERT_TRUE(wait_received<ClientSubscribe>(2));
  ASSERT_TRUE(qc::test::pump_until([&] { return watches() == 3; }, 60000)) << "one more watch per connection";
  for (const ClientSubscribe& s : received_of<ClientSubscribe>()) EXPECT_EQ(s.thread, "h-1");
  EXPECT_TRUE(h1->remote->subscribed);
  EXPECT_FALSE(remote->find_remote_session("remote-1", "h-2")->remote->subscribed);
}

TEST_F(HostMessagesTest, ACreateIsAnsweredAndTheOtherRepliesLandWhereTheyBelong) {
  const std::size_t project = workspace->ensure_remote_project("remote-1", "/srv/app");
  Session* draft = remote->new_remote_thread(project);
  ASSERT_TRUE(draft);
  EXPECT_EQ(workspace->active(), draft);
  draft->commands().send("hello host", {});
  ASSERT_TRUE(wait_received<ClientCreate>(1));
  const ClientCreate create = received_of<ClientCreate>()[0];
  ASSERT_TRUE(draft->remote->pending());
  host_sends(client, ServerMessage{ServerCreated{create.reference + 1000, "nobody"}}, [] { return true; });
  host_sends(client, ServerMessage{ServerCreated{create.reference, "h-new"}}, [&] { return !draft->remote->pending(); });
  EXPECT_EQ(draft->remote->thread, "h-new");
  ASSERT_TRUE(wait_received<ClientSubscribe>(1));
  EXPECT_EQ(received_of<ClientSubscribe>().back().thread, "h-new");

  // error: a toast titled with the environment's label.
  host_sends(client, ServerMessage{ServerError{"That thread is gone."}}, [&] { return !toasts.empty(); });
  EXPECT_EQ(toasts.back().kind, "error");
  EXPECT_EQ(toasts.back().title, "Studio");
  EXPECT_EQ(toasts.back().message, "That thread is gone.");

  // settings: the defaults with the host's values, replaced wholly by the next.
  EXPECT_EQ(remote->project_settings(project).remote_port, settings_store::snapshot().remote_port);
  const std::string key(environment_setting_key(0));
  json::Value values = json::Value::object();
  values[key] = environment_setting_value(0, Settings::defaults());
  host_sends(client, ServerMessage{ServerSettings{values}},
             [&] { return remote->find_environment("remote-1")->offered_settings.has_value(); });
  ASSERT_EQ(remote->environments().size(), 1u);
  EXPECT_TRUE(remote->environments()[0].offered);
  EXPECT_TRUE(remote->environments()[0].connected);

  // folders: handed to the palette's folder browser.
  std::vector<LinkedFolderListing> listed;
  workspace->environments().set_folder_receiver([&](const LinkedFolderListing& l) { listed.push_back(l); });
  workspace->environments().list_folders("remote-1", "~/src/");
  ASSERT_TRUE(wait_received<ClientListFolders>(1));
  EXPECT_EQ(received_of<ClientListFolders>()[0].path, "~/src/");
  host_sends(client, ServerMessage{ServerFolders{"~/src/", {{"app", true}, {"notes", false}}, true, std::nullopt}},
             [&] { return listed.size() == 1; });
  EXPECT_EQ(listed[0].environment, "remote-1");
  EXPECT_EQ(listed[0].path, "~/src/");
  EXPECT_EQ(listed[0].folders, (std::vector<std::pair<std::string, bool>>{{"app", true}, {"notes", false}}));
  EXPECT_TRUE(listed[0].truncated);
  workspace->environments().set_folder_receiver(nullptr);

  // Adding a project there goes to the host, which answers with project_added.
  workspace->add_project(std::string("remote-1"), ProjectSource{ProjectSource::New{"fresh"}});
  ASSERT_TRUE(wait_received<ClientAddProject>(1));

  // project_added: the project with a new thread in it, focused.
  host_sends(client, ServerMessage{ServerProjectAdded{"/srv/cloned"}},
             [&] { return remote_projects().size() == 2; });
  ASSERT_TRUE(workspace->active() && workspace->active()->remote);
  EXPECT_EQ(workspace->active()->project, "/srv/cloned");
  EXPECT_TRUE(workspace->active()->remote->draft());
}

TEST_F(HostMessagesTest, TerminalsGetTheirOutputAndEndWithTheirShellOrTheLink) {
  host_sends(client, ServerMessage{ServerState{{}, {summary_of("h-1", "/srv/app")}}},
             [&] { return remote->find_remote_session("remote-1", "h-1"); });
  Session* h1 = remote->find_remote_session("remote-1", "h-1");
  std::unique_ptr<ui::TerminalView> view(terminals.make_view(*h1, QStringLiteral("Terminal 1")));
  std::unique_ptr<ui::TerminalView> other(terminals.make_view(*h1, QStringLiteral("Terminal 2")));
  ASSERT_TRUE(wait_received<ClientTerminalOpen>(2));
  const std::uint64_t n = received_of<ClientTerminalOpen>()[0].terminal;
  const std::uint64_t m = received_of<ClientTerminalOpen>()[1].terminal;

  host_sends(client, ServerMessage{ServerTerminalOutput{n, QByteArray("from host").toBase64().toStdString()}},
             [&] { return view->line_text(0) == "from host"; });
  host_sends(client, ServerMessage{ServerTerminalOutput{n, "%%not base64%%"}}, [] { return true; });
  host_sends(client, ServerMessage{ServerTerminalOutput{n, QByteArray("!").toBase64().toStdString()}},
             [&] { return view->line_text(0) == "from host!"; });
  EXPECT_FALSE(view->ended()) << "output that is not base64 is dropped";

  // A shell nobody shows is closed on the host, each time its output comes.
  host_sends(client, ServerMessage{ServerTerminalOutput{999, "eA=="}}, [&] { return !received_of<ClientTerminalClose>().empty(); });
  EXPECT_EQ(received_of<ClientTerminalClose>()[0].terminal, 999u);

  host_sends(client, ServerMessage{ServerTerminalExited{n, std::string("Couldn't start the shell: no bash")}},
             [&] { return view->ended(); });
  EXPECT_EQ(view->ended_message().toStdString(), "Couldn't start the shell: no bash");
  EXPECT_EQ(terminals.view("remote-1", n), nullptr);

  // The link drops: the other view ends, saying so.
  host->disconnect(client);
  ASSERT_TRUE(qc::test::pump_until([&] { return other->ended(); }, 60000));
  EXPECT_EQ(other->ended_message().toStdString(), ui::kLinkDroppedText);
  EXPECT_EQ(terminals.view("remote-1", m), nullptr);
}

TEST_F(HostMessagesTest, AShellThatSendsNothingInTimeEndsItsViewAndIsClosedOnce) {
  terminals.set_start_timeout(std::chrono::seconds(5));  // the talking view answers well within it
  host_sends(client, ServerMessage{ServerState{{}, {summary_of("h-1", "/srv/app")}}},
             [&] { return remote->find_remote_session("remote-1", "h-1"); });
  Session* h1 = remote->find_remote_session("remote-1", "h-1");
  // The talking one first: its deadline is the earlier one.
  std::unique_ptr<ui::TerminalView> talking(terminals.make_view(*h1, QStringLiteral("Terminal 1")));
  std::unique_ptr<ui::TerminalView> silent(terminals.make_view(*h1, QStringLiteral("Terminal 2")));
  ASSERT_TRUE(wait_received<ClientTerminalOpen>(2));
  const std::uint64_t m = received_of<ClientTerminalOpen>()[0].terminal;
  const std::uint64_t n = received_of<ClientTerminalOpen>()[1].terminal;
  host_sends(client, ServerMessage{ServerTerminalOutput{m, QByteArray("$ ").toBase64().toStdString()}},
             [&] { return talking->line_text(0) == "$"; });

  ASSERT_TRUE(qc::test::pump_until([&] { return silent->ended(); }, 60000));
  EXPECT_EQ(silent->ended_message().toStdString(), ui::kNoShellText);
  ASSERT_TRUE(wait_received<ClientTerminalClose>(1));
  EXPECT_FALSE(talking->ended()) << "its output came in time";
  silent.reset();
  std::vector<std::uint64_t> closed;
  for (const ClientTerminalClose& c : received_of<ClientTerminalClose>()) closed.push_back(c.terminal);
  EXPECT_EQ(closed, std::vector<std::uint64_t>{n}) << "its number is closed exactly once";
}

TEST_F(HostMessagesTest, DeviceStateIsKeptUnderTheEnvironmentsNameAndRepliesReachTheirCalls) {
  json::Value state = json::Value::parse(R"({"hosts":[{"id":"local","label":"This machine"},{"id":"other","label":"Lab"}]})");
  host_sends(client, ServerMessage{ServerDeviceState{state}},
             [&] { return remote->linked_devices().state("remote-1").has_value(); });
  const json::Value kept = *remote->linked_devices().state("remote-1");
  EXPECT_EQ(kept["hosts"][0]["label"], "Studio");
  EXPECT_EQ(kept["hosts"][1]["label"], "Lab");

  auto devices = remote->device_link("remote-1");
  ASSERT_TRUE(devices);
  EXPECT_EQ(remote->device_link("remote-1"), devices) << "one per environment";
  EXPECT_EQ(remote->device_link("nowhere"), nullptr);
  std::optional<DeviceReply> answer;
  std::atomic<bool> answered{false};
  std::thread caller([&] {
    answer = devices->call(DeviceCall{DeviceCallList{}});
    answered = true;
  });
  ASSERT_TRUE(qc::test::pump_until([&] {
    for (const ClientDevice& d : received_of<ClientDevice>())
      if (d.request != 0) return true;
    return false;
  }, 60000));
  std::uint64_t request = 0;
  for (const ClientDevice& d : received_of<ClientDevice>())
    if (d.request != 0) request = d.request;
  host->send(client, ServerMessage{ServerDeviceReply{request, json::Value(7), std::string("It failed.")}});
  const bool replied = qc::test::pump_until([&] { return answered.load(); }, 60000);
  caller.join();
  ASSERT_TRUE(replied);
  ASSERT_TRUE(answer);
  ASSERT_FALSE(*answer);
  EXPECT_EQ(answer->error().text(), "It failed.") << "an error wins over a value";

  // Dropping the environment forgets its state.
  settings.remotes.clear();
  remote->sync_remote();
  EXPECT_FALSE(remote->linked_devices().state("remote-1"));
}

}  // namespace
}  // namespace qc::remote::test
