// The environments the settings window's scope chooses from, the patches the workspace applies
// to them, and disconnecting a linked client; with the settings engine on top.
#include "workspace_fixture.h"

#include "json/json.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_patch.h"
#include "workspace/workspace_environments.h"

using namespace qc;
using namespace qc::test;

namespace {

// The remote link as the workspace sees it, recording what it is asked to send.
class RecordingLink : public LinkedEnvironments, public LinkServer {
 public:
  std::vector<LinkedEnvironment> environments() const override { return listed; }
  void send_update_settings(const std::string& id, const SettingsPatch& patch) override {
    sent.emplace_back(id, patch.to_json_text());
  }
  void apply_to_offered(const std::string& id, const SettingsPatch& patch) override {
    for (auto& e : listed)
      if (e.id == id && e.offered) apply_scoped_patch(*e.offered, patch);
  }
  void disconnect(std::uint64_t client) override { disconnected.push_back(client); }

  std::vector<LinkedEnvironment> listed;
  std::vector<std::pair<std::string, std::string>> sent;
  std::vector<std::uint64_t> disconnected;
};

class Environments : public WorkspaceFixture {
 protected:
  void SetUp() override { settings_store::reset_for_tests(); }
  void TearDown() override {
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  std::unique_ptr<Workspace> start_linked() {
    auto s = services();
    s.change_settings = [this](const std::function<void(Settings&)>& change) { service.update(change); };
    s.scratch_dir = [this] { return std::optional<std::filesystem::path>(root.path() / "scratch"); };
    auto w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
    w->environments().set_linked_environments(&link);
    w->environments().set_link_server(&link);
    return w;
  }
  json::Value settings_file() {
    jobs.wait_idle();
    const auto read = json::read(read_text(root.path() / "config" / "quorline-code" / "settings.json"));
    return read ? *read.value : json::Value();
  }

  settings::SettingsService service{jobs};
  RecordingLink link;
};

TEST_F(Environments, ThisMachineFirstThenTheLinkedOnes) {
  auto w = start_linked();
  std::filesystem::create_directories(root.path() / "app");
  std::filesystem::create_directories(root.path() / "scratch");
  w->ensure_project((root.path() / "app").string(), "app");
  w->ensure_project((root.path() / "scratch").string(), "scratch");
  Settings offered;
  offered.workspace = WorkspaceMode::Worktree;
  link.listed = {{"studio", "Studio", true, offered, false, "studio:47823"}, {"laptop", "Laptop", false, std::nullopt, false, "laptop:47823"}};

  const auto entries = w->environments().environment_entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, local_machine_name());
  EXPECT_FALSE(entries[0].id);
  EXPECT_TRUE(entries[0].connected);
  std::vector<std::string> names;
  for (const auto& p : entries[0].projects) names.push_back(p.name);
  // The folder it started in and the added one; the scratch folder is no project here.
  EXPECT_EQ(names, (std::vector<std::string>{"cwd", "app"}));
  EXPECT_EQ(entries[0].settings, settings_store::snapshot());
  EXPECT_EQ(entries[1].id, "studio");
  EXPECT_EQ(entries[1].settings->workspace, WorkspaceMode::Worktree);
  EXPECT_EQ(entries[2].connected, false);
  EXPECT_FALSE(entries[2].settings);
  EXPECT_FALSE(local_machine_name().empty());
}

TEST_F(Environments, PatchesGoWhereTheirIdSays) {
  int changed = 0;
  auto w = start_linked();
  link.listed = {{"studio", "Studio", true, Settings(), false, "studio:47823"}};
  QObject::connect(w.get(), &Workspace::changed, w.get(), [&changed] { ++changed; });
  SettingsPatch empty;
  empty.projects["/p"] = json::Value::object();
  w->environments().update_environment_settings(std::nullopt, empty);
  w->environments().update_environment_settings("studio", empty);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(link.sent.empty());

  SettingsPatch patch;
  patch.values = *json::read(R"({"workspace":"worktree","confirm_delete":false})").value;
  w->environments().update_environment_settings(std::nullopt, patch);
  w->environments().update_environment_settings("studio", patch);
  w->environments().update_environment_settings("gone", patch);
  EXPECT_EQ(changed, 2);
  const json::Value file = settings_file();
  EXPECT_EQ(file["workspace"], "worktree");
  EXPECT_EQ(file["confirm_delete"], true);  // a machine key never travels in a patch
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].first, "studio");
  EXPECT_EQ(link.listed[0].offered->workspace, WorkspaceMode::Worktree);
}

TEST_F(Environments, DisconnectingAClientForgetsItAndNotifies) {
  int changed = 0;
  auto w = start_linked();
  w->environments().add_link_client({7, "Studio"});
  w->environments().add_link_client({8, "Laptop"});
  QObject::connect(w.get(), &Workspace::changed, w.get(), [&changed] { ++changed; });
  w->environments().disconnect_client(7);
  EXPECT_EQ(link.disconnected, std::vector<std::uint64_t>{7});
  ASSERT_EQ(w->environments().link_clients().size(), 1u);
  EXPECT_EQ(w->environments().link_clients()[0].id, 8u);
  w->environments().set_link_server(nullptr);  // the server stopped: the list still forgets it
  w->environments().disconnect_client(8);
  w->environments().disconnect_client(99);
  EXPECT_TRUE(w->environments().link_clients().empty());
  EXPECT_EQ(link.disconnected.size(), 1u);
  EXPECT_EQ(changed, 3);
}

// The engine over a real workspace: one click on the General page with two linked environments.
TEST_F(Environments, OneClickThroughTheWorkspace) {
  auto w = start_linked();
  Settings same;
  same.update_checks = false;
  link.listed = {{"a", "A", true, same, false, "a:1"}, {"b", "B", true, Settings(), false, "b:1"},
                 {"c", "C", false, Settings(), false, "c:1"}};
  settings::SettingsEngine engine(service);
  engine.set_environments(&w->environments());
  engine.set_scoped_page(true);
  engine.set_switch("update_checks", false);
  engine.set_switch("confirm_delete", false);
  const json::Value file = settings_file();
  EXPECT_EQ(file["update_checks"], false);
  EXPECT_EQ(file["confirm_delete"], false);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].first, "b");
  EXPECT_EQ(link.sent[0].second, R"({"values":{"update_checks":false},"projects":{}})");
  EXPECT_TRUE(engine.scoped().mixed.empty());
}

}  // namespace
