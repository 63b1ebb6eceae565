#include "host_fixture.h"

#include <fstream>

#include "session/session.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::test {
namespace {
namespace fs = std::filesystem;
using namespace remote;

using Requests = HostFixture;

TEST_F(Requests, AnActionOnAThreadTheHostDoesNotHaveIsAnswered) {
  thread("t-1");
  const ThreadAction::Kind actions[] = {ThreadActionInterrupt{}, ThreadActionRename{"x"}, ThreadActionPin{true},
                                        ThreadActionDelete{}, ThreadActionSend{"hi", {}}};
  for (const auto& action : actions) {
    act(1, "no-such-thread", action);
    settle();
    const auto got = link.take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(error_of(got[0]), "That thread is gone.");
  }
  EXPECT_TRUE(link.take(2).empty());  // replies go to the asking client only
}

TEST_F(Requests, CreateInAnUnknownProjectNamesIt) {
  ClientCreate create;
  create.reference = 7;
  create.project = "/no/such/project";
  create.instance = "claude";
  const std::size_t threads = ws->threads().size();
  handle(1, create);
  settle();
  const auto got = link.take(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(error_of(got[0]), "/no/such/project isn't a project here.");
  EXPECT_EQ(ws->threads().size(), threads);
}

TEST_F(Requests, CreateMakesTheThreadFollowedByItsClientAndGivesTheReferenceBack) {
  ClientCreate create;
  create.reference = 123456789012ull;
  create.project = repo.string() + "/";  // the same folder, written another way
  create.instance = "claude";
  create.permission_mode = "no-such-mode";
  create.reasoning = "high";
  create.fast_mode = true;
  create.text = "";  // an empty text still goes to the session
  create.attachments = {{"note.txt", "aGVsbG8="}};
  handle(1, create);
  settle();
  const auto created = of<ServerCreated>(link.take(1));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].reference, 123456789012ull);
  Session* s = ws->find_thread(created[0].thread);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->permission_mode, PermissionMode::Default);
  EXPECT_EQ(wire_name(s->reasoning), "high");
  EXPECT_TRUE(s->fast_mode);
  EXPECT_TRUE(host->host_state().subscriptions.at(1).count(s->id));
  // The attachment reached the session as a file in its own upload folder.
  bool attached = false;
  for (const auto& item : s->items)
    if (const auto* user = item.as<item::User>()) attached = attached || !user->attachments.empty();
  EXPECT_TRUE(attached);
  EXPECT_TRUE(fs::exists(uploads_data / "uploads"));

  host->publish();
  const auto windows = of<ServerThread>(link.take(1));
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].summary.id, s->id);
  EXPECT_EQ(windows[0].from, 0u);
  EXPECT_EQ(windows[0].len, s->items.size());
}

TEST_F(Requests, APermissionIsAnsweredOnlyByItsThreeExactWords) {
  Session* s = thread("t-1", 0);
  struct Input : MessageSink {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    bool send(std::string m) override {
      lines->push_back(std::move(m));
      return true;
    }
  };
  Input input;
  auto lines = input.lines;
  s->attach_agent(std::make_unique<Input>(input));
  const struct {
    const char* decision;
    std::optional<PermissionState> after;  // none: still pending
  } rows[] = {
      {"Deny", std::nullopt}, {"ALLOW", std::nullopt}, {"allow ", std::nullopt}, {"", std::nullopt},
      {"yes", std::nullopt},  {"deny", PermissionState::Denied},                  {"allow", PermissionState::Allowed},
      {"always", PermissionState::Allowed},
  };
  for (const auto& row : rows) {
    const std::size_t ix = s->push_tool_item("tool-" + std::to_string(s->items.size()), "Bash", json::Value::object());
    PermissionRequest request;
    request.request_id = "r" + std::to_string(ix);
    s->items[ix].as<item::Tool>()->permission = request;
    s->notify();
    const std::size_t written = lines->size();
    act(1, "t-1", ThreadActionPermission{ix, row.decision});
    settle();
    const auto& permission = *s->items[ix].as<item::Tool>()->permission;
    if (row.after) {
      EXPECT_EQ(permission.permission, *row.after) << row.decision;
      EXPECT_GT(lines->size(), written) << row.decision;
    } else {
      EXPECT_EQ(permission.permission, PermissionState::Pending) << row.decision;
      EXPECT_EQ(lines->size(), written) << row.decision;
    }
    // A decided request leaves the next rows their own.
    if (!row.after) s->items[ix].as<item::Tool>()->permission->permission = PermissionState::Denied;
  }
  EXPECT_TRUE(link.take(1).empty());  // a good action has no answer
}

TEST_F(Requests, ThreadActionsChangeTheHostsThread) {
  Session* s = thread("t-1");
  act(1, "t-1", ThreadActionRename{"  Named remotely  "});
  act(1, "t-1", ThreadActionPin{true});
  act(1, "t-1", ThreadActionSetPermissionMode{"plan"});
  act(1, "t-1", ThreadActionSetPermissionMode{"Plan?"});  // unknown: ignored
  act(1, "t-1", ThreadActionSetReasoning{"nonsense"});     // unknown: ignored
  act(1, "t-1", ThreadActionSetFastMode{true});
  act(1, "t-1", ThreadActionScheduleResume{wall + 60000});
  act(1, "t-1", ThreadActionSnooze{wall + 3600000});
  settle();
  EXPECT_EQ(s->title, "Named remotely");
  EXPECT_TRUE(s->pinned);
  EXPECT_EQ(s->permission_mode, PermissionMode::Plan);
  EXPECT_TRUE(s->fast_mode);
  EXPECT_EQ(s->resume_at, wall + 60000);
  EXPECT_EQ(s->snoozed_until, wall + 3600000);
  act(1, "t-1", ThreadActionCancelResume{});
  act(1, "t-1", ThreadActionSettle{});
  settle();
  EXPECT_EQ(s->resume_at, std::nullopt);
  EXPECT_TRUE(s->settled);
  act(1, "t-1", ThreadActionUnsettle{});
  settle();
  EXPECT_FALSE(s->settled);
  EXPECT_TRUE(link.take(1).empty());
}

TEST_F(Requests, ARemoteDeleteAsksNothingHereAndKeepsALoneWorktree) {
  Session* s = thread("t-1");
  const fs::path tree = root.path() / "worktree";
  fs::create_directories(tree);
  s->worktree = Worktree{tree, "feature", repo};
  int asked = 0;
  ws->set_confirm([&](ConfirmRequest) { ++asked; });
  act(1, "t-1", ThreadActionDelete{});
  settle();
  EXPECT_EQ(ws->find_thread("t-1"), nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(fs::exists(tree));
  EXPECT_TRUE(link.take(1).empty());
}

TEST_F(Requests, LaterMessagesOfAClientWaitBehindItsUploads) {
  Session* s = thread("t-1");
  act(1, "t-1", ThreadActionQueue{"first", {{"a.txt", "YQ=="}}});
  act(1, "t-1", ThreadActionRename{"after the upload"});
  act(2, "t-1", ThreadActionPin{true});  // another client does not wait
  EXPECT_EQ(s->title, "Thread t-1");
  EXPECT_TRUE(s->pinned);
  settle();
  EXPECT_EQ(s->title, "after the upload");
  // The two uploads of one message share a folder; the next message's go to another.
  act(1, "t-1", ThreadActionQueue{"second", {{"a.txt", "Yg=="}, {"a.txt", "Yw=="}}});
  settle();
  std::vector<std::vector<std::string>> shown;
  for (const auto& item : s->items)
    if (const auto* user = item.as<item::User>()) shown.push_back(user->attachments);
  std::set<fs::path> folders;
  for (const auto& e : fs::directory_iterator(uploads_data / "uploads")) folders.insert(e.path());
  EXPECT_EQ(folders.size(), 2u);
}

TEST_F(Requests, FolderListingsAnswerWithTheTypedPath) {
  fs::create_directories(*home_dir / "code" / "one");
  fs::create_directories(*home_dir / "code" / "two" / ".git");
  handle(1, ClientListFolders{"~/code"});
  handle(1, ClientListFolders{"~/missing"});
  settle();
  const auto got = of<ServerFolders>(link.take(1));
  ASSERT_EQ(got.size(), 2u);
  const auto& listed = got[0].path == "~/code" ? got[0] : got[1];
  const auto& missing = got[0].path == "~/code" ? got[1] : got[0];
  EXPECT_EQ(listed.folders, (std::vector<Folder>{{"one", false}, {"two", true}}));
  EXPECT_EQ(listed.error, std::nullopt);
  EXPECT_FALSE(listed.truncated);
  EXPECT_EQ(missing.path, "~/missing");
  EXPECT_TRUE(missing.folders.empty());
  EXPECT_EQ(missing.error, "No such folder.");
}

TEST_F(Requests, AddProjectTakesAFolderOrSaysWhyNot) {
  const fs::path other = root.path() / "projects" / "other";
  fs::create_directories(other);
  handle(1, ClientAddProject{{ProjectSourceFolder{other}}});
  settle();
  ASSERT_TRUE(pump_until([&] { return link.count(1) > 0; }, 60000));
  auto got = link.take(1);
  ASSERT_EQ(got.size(), 1u);
  const auto added = of<ServerProjectAdded>(got);
  ASSERT_EQ(added.size(), 1u) << got[0].tag();
  EXPECT_TRUE(ws->find_project(added[0].path.string()));

  handle(1, ClientAddProject{{ProjectSourceUrl{"ext::sh -c touch% /tmp/pwned"}}});
  settle();
  ASSERT_TRUE(pump_until([&] { return link.count(1) > 0; }, 60000));
  got = link.take(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].tag(), "error");
  EXPECT_FALSE(error_of(got[0]).empty());
  EXPECT_FALSE(fs::exists("/tmp/pwned"));
}

TEST_F(Requests, TerminalOpenFailuresAreWordedAndAShellOpensInTheThreadsFolder) {
  Session* s = thread("t-1");
  const fs::path gone = root.path() / "gone";
  const struct {
    ClientTerminalOpen open;
    std::string error;
  } rows[] = {
      {{1, std::string("nope"), repo, 80, 24}, "That thread is gone."},
      {{2, std::nullopt, "/not/here", 80, 24}, "/not/here isn't a project here."},
  };
  for (const auto& row : rows) {
    handle(1, row.open);
    const auto got = of<ServerTerminalExited>(link.take(1));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].terminal, row.open.terminal);
    EXPECT_EQ(got[0].error, row.error);
  }
  s->cwd = gone.string();
  handle(1, ClientTerminalOpen{3, std::string("t-1"), "/any/project", 80, 24});
  auto got = of<ServerTerminalExited>(link.take(1));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].error, gone.string() + " isn't there anymore.");

  // The thread's own folder, whatever project was named.
  const fs::path where = root.path() / "cwd-of-thread";
  fs::create_directories(where);
  s->cwd = where.string();
  handle(1, ClientTerminalOpen{4, std::string("t-1"), "/any/project", 80, 24});
  ASSERT_EQ(host->host_state().client_shells.count({1, 4}), 1u);
  handle(1, ClientTerminalInput{4, "not base64!"});  // dropped
  handle(1, ClientTerminalInput{4, ""});             // nothing to write
  std::string out;
  auto read = [&] {
    for (const auto& m : of<ServerTerminalOutput>(link.take(1))) {
      auto d = QByteArray::fromBase64(QByteArray::fromStdString(m.data));
      out += d.toStdString();
    }
  };
  // Typed once the shell shows its prompt, as a person would.
  ASSERT_TRUE(pump_until([&] { return read(), !out.empty(); }, 60000));
  handle(1, ClientTerminalInput{4, "cHdkOyBleGl0Cg=="});  // "pwd; exit\n"
  ASSERT_TRUE(pump_until([&] { return read(), out.find(where.string() + "\r\n") != std::string::npos; }, 60000))
      << out;
  handle(1, ClientTerminalClose{4});
  EXPECT_EQ(host->host_state().client_shells.count({1, 4}), 0u);
}

TEST_F(Requests, DeviceCallsGoToTheStandIn) {
  handle(1, ClientDevice{5, {DeviceCallWatch{}}});
  EXPECT_TRUE(link.take(1).empty());  // no state to send yet
  EXPECT_TRUE(host->host_state().device_watchers.count(1));
  handle(1, ClientDevice{6, {DeviceCallList{}}});
  settle();
  const auto replies = of<ServerDeviceReply>(link.take(1));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].request, 6u);
  EXPECT_EQ(replies[0].ok, std::nullopt);
  EXPECT_EQ(replies[0].error, std::string(DeviceStandIn::kRefusal));

  link.up = false;  // a message queued before the server stopped
  handle(2, ClientDevice{7, {DeviceCallList{}}});
  settle();
  EXPECT_TRUE(link.take(2).empty());
  EXPECT_FALSE(host->host_state().device_watchers.count(2));
}

TEST_F(Requests, SettingsPatchesAndSubscriptions) {
  SettingsPatch patch;
  patch.values["default_model"] = "m";
  handle(1, ClientUpdateSettings{patch});
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], patch);

  handle(1, ClientSubscribe{"unknown"});
  EXPECT_TRUE(host->host_state().subscriptions.at(1).count("unknown"));
  host->publish();
  EXPECT_TRUE(link.take(1).empty());  // never a thread here
  handle(1, ClientUnsubscribe{"unknown"});
  handle(1, ClientUnsubscribe{"never-followed"});
  EXPECT_TRUE(host->host_state().subscriptions.at(1).empty());
  host->client_disconnected(1);
  EXPECT_FALSE(host->host_state().subscriptions.count(1));
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {
using namespace remote;

// A device host with a state to give; its calls answer or fail by name.
struct FakeDevices final : HostDevices {
  std::optional<json::Value> state() override { return json::Value{{"hosts", json::Value::array()}}; }
  Result<json::Value> call(const DeviceCall& call) override {
    if (std::holds_alternative<DeviceCallList>(call.kind)) return json::Value{{"devices", 2}};
    return Failure{"No such device."};
  }
};

class DevicePushes : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    host.reset();
    host = std::make_unique<remote::RemoteHost>(*ws, jobs, link, std::make_shared<FakeDevices>(), RemoteHostServices{});
    host->client_connected(1);
    host->client_connected(2);
  }
};

TEST_F(DevicePushes, WatchersGetTheStateAndEveryClientTheOpenedAndClosedDevices) {
  handle(1, ClientDevice{1, {DeviceCallWatch{}}});
  auto states = of<ServerDeviceState>(link.take(1));
  ASSERT_EQ(states.size(), 1u);
  handle(1, ClientDevice{2, {DeviceCallList{}}});
  handle(1, ClientDevice{3, {DeviceCallRetry{}}});
  settle();
  auto replies = of<ServerDeviceReply>(link.take(1));
  ASSERT_EQ(replies.size(), 2u);
  std::sort(replies.begin(), replies.end(), [](auto& a, auto& b) { return a.request < b.request; });
  EXPECT_EQ(replies[0].ok, (json::Value{{"devices", 2}}));
  EXPECT_EQ(replies[0].error, std::nullopt);
  EXPECT_EQ(replies[1].ok, std::nullopt);
  EXPECT_EQ(replies[1].error, "No such device.");

  host->device_state_changed(json::Value{{"hosts", 1}});
  EXPECT_EQ(of<ServerDeviceState>(link.take(1)).size(), 1u);
  EXPECT_TRUE(link.take(2).empty());  // never asked
  host->device_opened("t-1", json::Value{{"id", "d"}});
  host->device_closed("t-1", std::nullopt);
  const auto broadcasts = link.take_broadcasts();
  ASSERT_EQ(broadcasts.size(), 2u);
  EXPECT_EQ(parse_server_message(broadcasts[0]).value->tag(), "device_opened");
  EXPECT_EQ(parse_server_message(broadcasts[1]).value->tag(), "device_closed");

  host->client_disconnected(1);
  host->device_state_changed(json::Value{{"hosts", 2}});
  EXPECT_TRUE(link.take(1).empty());
}

}  // namespace
}  // namespace qc::test
