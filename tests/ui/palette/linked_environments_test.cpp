// The palette over linked machines: the environments page's rows by connection state, the way
// adding a project starts, and a linked machine's folder page, whose listing is asked over the
// link and taken only for that machine's page.
#include <gtest/gtest.h>

#include "palette_fixture.h"
#include "support/scoped_env.h"
#include "workspace/workspace_environments.h"

namespace qc::palette::test {
namespace {

using Kind = PalettePage::Kind;

class Linked final : public LinkedEnvironments {
 public:
  std::vector<LinkedEnvironment> environments() const override { return listed; }
  void send_update_settings(const std::string&, const SettingsPatch&) override {}
  void apply_to_offered(const std::string&, const SettingsPatch&) override {}
  void list_folders(const std::string& id, const std::string& path) override { asked.emplace_back(id, path); }
  std::string environment_label(const std::string& id) const override {
    for (const auto& e : listed)
      if (e.id == id) return e.label;
    return id;
  }
  std::vector<LinkedEnvironment> listed;
  void add_project(const std::string& id, const ProjectSource& source) override { added.emplace_back(id, source); }
  std::vector<std::pair<std::string, std::string>> asked;
  std::vector<std::pair<std::string, ProjectSource>> added;
};

class PaletteLinked : public PaletteFixture {
 protected:
  void TearDown() override {
    if (ws) ws->environments().set_linked_environments(nullptr);
  }
  Linked linked;
};

TEST_F(PaletteLinked, EachEnvironmentRowSaysWhereItsLinkStands) {
  start_workspace();
  {
    auto p = open(PalettePage::root());
    EXPECT_EQ(find(p->items(), "Add project")->action.page.kind, Kind::Sources) << "no linked machine";
  }
  linked.listed = {{"r1", "Studio", true, std::nullopt, false, "10.0.0.2:47823"},
                   {"r2", "Lab", false, std::nullopt, true, "10.0.0.3:47823"},
                   {"r3", "Attic", false, std::nullopt, false, "10.0.0.4:47823"}};
  ws->environments().set_linked_environments(&linked);
  auto p = open(PalettePage::root());
  EXPECT_EQ(find(p->items(), "Add project")->action.page.kind, Kind::Environments);

  auto env = open(PalettePage::of(Kind::Environments));
  const auto rows = env->items();
  ASSERT_EQ(rows.size(), 4u) << "this machine first";
  struct Case {
    std::string label, detail;
    PaletteAction::Kind kind;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Studio", "10.0.0.2:47823", PaletteAction::Kind::OpenPage, ""},
      {"Lab", "Connecting\u2026", PaletteAction::Kind::Unavailable, "Lab isn't connected yet."},
      {"Attic", "Not connected", PaletteAction::Kind::Unavailable, "Attic isn't connected."},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    const PaletteItem& row = rows[i + 1];
    EXPECT_EQ(row.label, cases[i].label);
    EXPECT_EQ(row.detail, cases[i].detail);
    EXPECT_EQ(row.action.kind, cases[i].kind);
    EXPECT_EQ(row.action.text, cases[i].text);
  }
  EXPECT_EQ(rows[1].action.page.kind, Kind::Sources);
  EXPECT_EQ(rows[1].action.page.environment, "r1");
}

TEST_F(PaletteLinked, ALinkedMachinesFolderPageListsThroughItsLink) {
  start_workspace();
  linked.listed = {{"r1", "Studio", true, std::nullopt, false, "10.0.0.2:47823"}};
  ws->environments().set_linked_environments(&linked);
  auto p = open(PalettePage::of(Kind::LocalFolder, std::string("r1")));
  p->set_query("~/src/");
  ASSERT_FALSE(linked.asked.empty());
  EXPECT_EQ(linked.asked.back(), (std::pair<std::string, std::string>{"r1", "~/src/"}));

  // Another machine's answer, or one for a path typed over since, is not this page's.
  ws->environments().receive_folders({"r2", "~/src/", {{"elsewhere", false}}, false, std::nullopt});
  ws->environments().receive_folders({"r1", "~/old/", {{"stale", false}}, false, std::nullopt});
  ws->environments().receive_folders({"r1", "~/src/", {{"app", true}, {"notes", false}}, false, std::nullopt});
  const auto rows = p->items();
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.label);
  EXPECT_NE(std::find(names.begin(), names.end(), "app"), names.end()) << ::testing::PrintToString(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "notes"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "elsewhere"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "stale"), names.end());

  // Once the palette is gone its answers are dropped.
  p.reset();
  ws->environments().receive_folders({"r1", "~/src/", {}, false, std::nullopt});
}

TEST_F(PaletteLinked, ALinkedMachinesFolderIsAddedAsTypedWhereverItLies) {
  start_workspace();
  linked.listed = {{"r1", "Studio", true, std::nullopt, false, "10.0.0.2:47823"}};
  ws->environments().set_linked_environments(&linked);
  auto p = open(PalettePage::of(Kind::LocalFolder, std::string("r1")));
  // Folders that exist only on that machine: the Add button follows its listing, not this disk.
  struct Case {
    std::string query;
    bool listed, enabled;
  };
  const std::vector<Case> cases = {
      {"~/src/", false, false}, {"~/src/", true, true},   {"~/src/app", true, true},
      {"~/src/ap", true, false}, {"~/src/App", true, false}, {"~/src/notes", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query + (c.listed ? " listed" : " loading"));
    // Each palette opens over the one before, as the window replaces an open palette.
    p = open(PalettePage::of(Kind::LocalFolder, std::string("r1")));
    p->set_query(c.query);
    if (c.listed) ws->environments().receive_folders({"r1", "~/src/", {{"app", true}, {"notes", false}}, false, std::nullopt});
    EXPECT_EQ(p->add_folder_enabled(), c.enabled);
  }
  // The machine reads "~" as its own home: the path goes as typed.
  p->set_query("  ~/src/app ");
  p->openTypedFolder();
  ASSERT_EQ(linked.added.size(), 1u);
  EXPECT_EQ(linked.added[0].first, "r1");
  const auto* folder = std::get_if<ProjectSource::Folder>(&linked.added[0].second.kind);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->path, std::filesystem::path("~/src/app"));
}

TEST_F(PaletteLinked, ALinkedMachinesProjectRowShowsItsPathAsThatMachineGaveIt) {
  qc::test::ScopedEnv home("HOME", root.path().c_str());
  start_workspace();
  linked.listed = {{"r1", "Studio", true, std::nullopt, false, "10.0.0.2:47823"}};
  ws->environments().set_linked_environments(&linked);
  ws->ensure_remote_project("r1", app.string(), "app");
  auto p = open(PalettePage::root());
  p->set_query("app");
  std::vector<std::string> details;
  for (const auto& row : p->items())
    if (row.group == "Projects" && row.label == "app") details.push_back(row.detail.value_or(""));
  ASSERT_EQ(details.size(), 2u);
  if (details[1].rfind("Studio", 0) == 0) std::swap(details[0], details[1]);
  EXPECT_EQ(details[0], "Studio \u00b7 " + app.string());
  EXPECT_EQ(details[1].substr(details[1].find(" \u00b7 ")), " \u00b7 ~/app") << "this machine's own folder";
}

}  // namespace
}  // namespace qc::palette::test
