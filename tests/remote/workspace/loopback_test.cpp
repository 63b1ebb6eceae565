// Two workspaces on loopback, each with its link side: a host serving its real threads (over a
// real git project) and a client with the host saved. What the host has shows on the client;
// what the user does on the client's mirror happens on the host and comes back.
#include "modules/module_host.h"
#include "remote/host/remote_host.h"
#include "remote/workspace/remote_fixture.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "workspace/module_hooks.h"

namespace qc::remote::test {
namespace {

class Loopback : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    // The client first, over the empty data folder: the threads written next are the host's.
    settings = {"", 0, false, {}};
    start_remote();
    make_repo(project);
    auto t = qc::test::thread_record("t1", project.string(), 2);
    t.title = "Started on the host";
    t.updated = wall;
    write_thread(t);

    host_pool.emplace<ThreadHooks>(host_side_hooks(host_remote));
    WorkspaceServices s = services();
    s.modules = &host_pool;
    host_ws = std::make_unique<Workspace>(std::nullopt, std::move(s));
    host_ws->start();
    jobs.wait_idle();
    ASSERT_TRUE(host_ws->is_ready());
    ASSERT_TRUE(host_ws->find_thread("t1"));

    RemoteWorkspaceServices rs = remote_services();
    rs.remote_settings = [this] { return host_settings; };
    rs.machine_name = [] { return std::string("studio"); };
    host_remote = std::make_unique<RemoteWorkspace>(*link, jobs, std::move(rs));
    host_remote->attach(*host_ws);
    ASSERT_NE(host_remote->server(), nullptr) << host_remote->server_error().value_or("");

    qc::RemoteHost saved;
    saved.id = "remote-1";
    saved.name = "Studio";
    saved.address = "127.0.0.1:" + std::to_string(host_remote->server()->port());
    saved.key = host_settings.remote_key;
    saved.enabled = true;
    saved.settings_offered = true;
    settings.remotes = {saved};
    remote->sync_remote();
    ASSERT_TRUE(qc::test::pump_until([&] { return remote->find_remote_session("remote-1", "t1"); }, 60000));
  }
  void TearDown() override {
    if (host_remote) host_remote->detach();
    RemoteFixture::TearDown();
  }

  std::filesystem::path project = root.path() / "projects" / "app";
  settings_store::RemoteSettings host_settings{"loopback-key", 0, true, {}};
  modules::ModuleHost host_pool;
  std::unique_ptr<Workspace> host_ws;
  std::unique_ptr<RemoteWorkspace> host_remote;
};

TEST_F(Loopback, TheHostsThreadShowsUnderItsNameWithTheSameTranscript) {
  Session* mirror = remote->find_remote_session("remote-1", "t1");
  EXPECT_EQ(mirror->title, "Started on the host");
  const auto project_index = workspace->project_of(mirror);
  ASSERT_TRUE(project_index);
  const Project& p = workspace->projects()[*project_index];
  EXPECT_EQ(p.environment, "remote-1");
  EXPECT_EQ(p.path, project.string());
  EXPECT_TRUE(p.git) << "the host's git facts";
  const WorkspaceProjects entries = workspace->project_entries();
  const ProjectEntry* entry = entries.find(project.string(), std::string("remote-1"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->environment_label, "Studio") << "the host's name, not its id";

  // Opened, it follows the host and takes its items.
  workspace->focus_thread(*project_index, mirror);
  Session* original = host_ws->find_thread("t1");
  ASSERT_TRUE(qc::test::pump_until([&] { return mirror->remote->loaded && mirror->items.size() == original->items.size(); }, 60000));
  for (std::size_t i = 0; i < original->items.size(); ++i) {
    const auto* a = original->items[i].as<item::User>();
    const auto* b = mirror->items[i].as<item::User>();
    ASSERT_TRUE(a && b) << i;
    EXPECT_EQ(a->text, b->text);
  }
}

TEST_F(Loopback, RenameAndPinFromTheClientHappenOnTheHostAndShowOnBoth) {
  Session* mirror = remote->find_remote_session("remote-1", "t1");
  Session* original = host_ws->find_thread("t1");
  mirror->commands().rename("Renamed on the client");
  mirror->commands().pin(true);
  ASSERT_TRUE(qc::test::pump_until([&] { return original->title == "Renamed on the client" && original->pinned; }, 60000));
  ASSERT_TRUE(qc::test::pump_until([&] { return mirror->title == "Renamed on the client" && mirror->pinned; }, 60000));
}

TEST_F(Loopback, AThreadStartedFromTheClientExistsOnBothUnderOneId) {
  const auto project_index = workspace->project_of(remote->find_remote_session("remote-1", "t1"));
  Session* draft = remote->new_remote_thread(*project_index);
  ASSERT_TRUE(draft && draft->remote && draft->remote->draft());
  draft->commands().send("made from the client", {});
  ASSERT_TRUE(qc::test::pump_until([&] { return draft->remote->thread.has_value(); }, 60000));
  const std::string id = *draft->remote->thread;
  EXPECT_EQ(draft->id, id);
  ASSERT_TRUE(qc::test::pump_until([&] { return host_ws->find_thread(id) != nullptr; }, 60000));
  EXPECT_EQ(host_ws->find_thread(id)->project, project.string());
}

// The host cannot start the agent the client chose (the fixture's PATH has none): the thread
// shows that error once, on the host and on the client.
TEST_F(Loopback, AHostsFailedStartShowsOnceOnBothSides) {
  const auto project_index = workspace->project_of(remote->find_remote_session("remote-1", "t1"));
  Session* draft = remote->new_remote_thread(*project_index);
  ASSERT_TRUE(draft);
  draft->commands().send("made from the client", {});
  ASSERT_TRUE(qc::test::pump_until([&] { return draft->remote->thread.has_value(); }, 60000));
  Session* original = nullptr;
  ASSERT_TRUE(qc::test::pump_until([&] { return (original = host_ws->find_thread(*draft->remote->thread)) != nullptr; }, 60000));
  auto shape = [](const Items& items) {
    std::string out;
    for (const TimelineItem& i : items) {
      if (i.is<item::User>()) out += 'U';
      if (const auto* n = i.as<item::Notice>(); n && n->error) out += 'E';
    }
    return out;
  };
  ASSERT_TRUE(qc::test::pump_until([&] { return shape(original->items).find('E') != std::string::npos; }, 60000));
  EXPECT_EQ(shape(original->items), "UE") << "the host's own thread";
  ASSERT_TRUE(qc::test::pump_until([&] { return draft->remote->loaded && shape(draft->items) == shape(original->items); }, 60000))
      << shape(draft->items);
  // A later message tried again, and so its error shows again.
  draft->commands().send("once more", {});
  ASSERT_TRUE(qc::test::pump_until([&] { return shape(original->items) == "UEUE"; }, 60000)) << shape(original->items);
  ASSERT_TRUE(qc::test::pump_until([&] { return shape(draft->items) == "UEUE"; }, 60000)) << shape(draft->items);
}

TEST_F(Loopback, AWrongKeyIsDeniedAndNotTriedAgain) {
  qc::RemoteHost wrong = settings.remotes[0];
  wrong.id = "remote-2";
  wrong.key = "not-the-key";
  settings.remotes.push_back(wrong);
  remote->sync_remote();
  ASSERT_TRUE(qc::test::pump_until([&] {
    const RemoteEnvironment* e = remote->find_environment("remote-2");
    return e && e->state == EnvironmentState::Denied;
  }, 60000));
  EXPECT_EQ(remote->find_environment("remote-2")->state_text, "Wrong key.");
  const auto snapshot = remote->connections_snapshot();
  ASSERT_EQ(snapshot.environment_states.size(), 2u);
  EXPECT_EQ(snapshot.environment_states[1].state, EnvironmentState::Denied);
  EXPECT_EQ(host_remote->connected_clients().size(), 1u) << "only the right key is welcomed";
}

TEST_F(Loopback, WhileTheHostIsAwayTheMirrorStaysAndItFollowsAgainOnceTheHostIsBack) {
  Session* mirror = remote->find_remote_session("remote-1", "t1");
  workspace->focus_thread(*workspace->project_of(mirror), mirror);
  ASSERT_TRUE(qc::test::pump_until([&] { return mirror->remote->loaded; }, 60000));

  // The host stops serving: the client keeps the thread and tries again on the same port.
  const std::uint16_t port = host_remote->server()->port();
  host_settings.remote_port = port;
  host_remote->detach();
  ASSERT_TRUE(qc::test::pump_until([&] {
    return remote->find_environment("remote-1")->state != EnvironmentState::Connected;
  }, 60000));
  EXPECT_EQ(remote->find_remote_session("remote-1", "t1"), mirror) << "a lost link keeps the threads";
  EXPECT_FALSE(mirror->remote->client->welcomed());

  host_remote->attach(*host_ws);
  ASSERT_NE(host_remote->server(), nullptr) << host_remote->server_error().value_or("");
  ASSERT_EQ(host_remote->server()->port(), port);
  ASSERT_TRUE(qc::test::pump_until([&] {
    return remote->find_environment("remote-1")->state == EnvironmentState::Connected;
  }, 60000));
  // Followed again: an item the host adds reaches the mirror's transcript.
  Session* original = host_ws->find_thread("t1");
  original->push_notice("After the host came back", false);
  original->notify();
  ASSERT_TRUE(qc::test::pump_until([&] { return mirror->items.size() == original->items.size(); }, 60000));
  const auto* notice = mirror->items.back().as<item::Notice>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text, "After the host came back");
  EXPECT_TRUE(mirror->remote->subscribed);
}

}  // namespace
}  // namespace qc::remote::test
