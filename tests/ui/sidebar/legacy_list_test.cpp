// The grouped list: which projects merge into a group by their grouping, the group's limit,
// expansion and collapse, its lights, the Archive with its confirmation, and the keyboard order.
#include <gtest/gtest.h>

#include "sidebar_fixture.h"
#include "ui/sidebar/legacy_list.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::sidebar::test {
namespace {

Project repo_project(std::string path, std::string common, std::string subdir,
                     std::optional<std::string> environment = std::nullopt) {
  Project p;
  p.path = std::move(path);
  p.name = p.path;
  if (!common.empty()) p.identity = git::GitIdentity{common, subdir};
  p.environment = std::move(environment);
  return p;
}

TEST(LegacyList, GroupKeys) {
  using G = ProjectGrouping;
  struct Case {
    Project project;
    G grouping;
    const char* key;
  } cases[] = {
      {repo_project("/w/a", "/r/.git", ""), G::Repository, "repo:/r/.git"},
      {repo_project("/w/a", "/r/.git", "sub"), G::RepositoryPath, "repo:/r/.git:sub"},
      {repo_project("/w/a", "/r/.git", "sub"), G::Separate, "path::/w/a"},
      {repo_project("/w/a", "", ""), G::Repository, "path::/w/a"},
      {repo_project("/w/a", "/r/.git", "", "box"), G::Repository, "path:box:/w/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(legacy_group_key(c.project, c.grouping), c.key) << c.key;
}

TEST(LegacyList, Lights) {
  const std::pair<int, std::optional<LegacyLight>> rows[] = {
      {kApproval, LegacyLight{1, false}}, {kInput, LegacyLight{1, true}},  {kWorking, LegacyLight{0, true}},
      {kFailed, LegacyLight{2, false}},   {kDone, LegacyLight{0, false}},  {kWaiting, std::nullopt},
      {kLimited, std::nullopt},           {kWoke, std::nullopt},           {kNoStatus, std::nullopt}};
  for (const auto& [code, light] : rows) EXPECT_EQ(legacy_row_light(code), light) << code;
  // A group: the first rule that any thread matches; limited, failed and woke do not count.
  const std::pair<std::vector<int>, std::optional<LegacyLight>> groups[] = {
      {{kDone, kWorking, kApproval}, LegacyLight{1, false}},
      {{kDone, kInput}, LegacyLight{1, true}},
      {{kWaiting, kWorking}, LegacyLight{0, true}},
      {{kDone, kWaiting}, LegacyLight{3, false}},
      {{kDone, kFailed}, LegacyLight{0, false}},
      {{kFailed, kLimited, kWoke}, std::nullopt},
      {{}, std::nullopt}};
  for (const auto& [codes, light] : groups) EXPECT_EQ(legacy_group_light(codes), light);
}

class Legacy : public SidebarFixture {
 protected:
  void SetUp() override {
    SidebarFixture::SetUp();
    grouped = true;
  }
  // `n` threads, the first the newest.
  std::vector<Session*> threads(std::size_t p, int n, const std::string& prefix) {
    std::vector<Session*> out;
    for (int i = 0; i < n; ++i) out.push_back(thread(p, prefix + std::to_string(i), wall - 1000 * (i + 1)));
    return out;
  }
  std::vector<QString> legacy_keys() {
    std::vector<QString> out;
    for (const QString& k : keys()) out.push_back(k.section(':', 0, 0) == "legacy-thread" ? k.section(':', 1) : k.section(':', 0, 0));
    return out;
  }
};

TEST_F(Legacy, ProjectsMergeByTheirGrouping) {
  project("a");
  project("b");
  project("c");
  project("d");
  auto projects = ws->projects();
  projects[0].identity = git::GitIdentity{"/r/.git", ""};
  projects[1].identity = git::GitIdentity{"/r/.git", "sub"};
  projects[2].identity = git::GitIdentity{"/r/.git", ""};
  projects[3].environment = "box";
  projects[3].identity = git::GitIdentity{"/r/.git", ""};
  struct Case {
    ProjectGrouping grouping;
    std::vector<std::vector<std::size_t>> groups;
  } cases[] = {
      {ProjectGrouping::Repository, {{0, 1, 2}, {3}}},
      {ProjectGrouping::RepositoryPath, {{0, 2}, {1}, {3}}},
      {ProjectGrouping::Separate, {{0}, {1}, {2}, {3}}},
  };
  for (const auto& c : cases) {
    LegacyInput in;
    in.projects = &projects;
    in.project_order = {0, 1, 2, 3};
    in.grouping = [&](const std::string&) { return c.grouping; };
    std::vector<std::vector<std::size_t>> got;
    for (const auto& g : legacy_groups(in)) got.push_back(g.projects);
    EXPECT_EQ(got, c.groups) << int(c.grouping);
  }
  // One project's own grouping keeps it apart although its repository merges.
  LegacyInput in;
  in.projects = &projects;
  in.project_order = {2, 0, 1, 3};  // the display order decides the representative
  in.grouping = [&](const std::string& path) {
    return path == projects[1].path ? ProjectGrouping::RepositoryPath : ProjectGrouping::Repository;
  };
  std::vector<std::vector<std::size_t>> got;
  for (const auto& g : legacy_groups(in)) got.push_back(g.projects);
  EXPECT_EQ(got, (std::vector<std::vector<std::size_t>>{{2, 0}, {1}, {3}}));
}

TEST_F(Legacy, LimitsShowMoreAndTheActiveThread) {
  EXPECT_EQ(legacy_keys(), (std::vector<QString>{"empty"}));
  EXPECT_EQ(note("empty")->text, "No projects yet");

  const auto p = project("app");
  const auto empty = project("empty");
  auto t = threads(p, 8, "t");
  ws->focus_thread(p, t[7]);
  std::vector<QString> want{"legacy-group"};
  for (int i = 0; i < 6; ++i) want.push_back(id(t[std::size_t(i)]));
  want.insert(want.end(), {id(t[7]), "legacy-show-more", "legacy-group", "legacy-no-threads"});
  EXPECT_EQ(legacy_keys(), want);
  const QString more = "legacy-show-more:" + QString::fromStdString(ws->projects()[p].path);
  EXPECT_EQ(note(more)->text, "Show more");

  // The stored limit is read as 1..15.
  for (auto [stored, shown] : {std::pair{0u, 1u}, {40u, 8u}, {3u, 3u}}) {
    order.visible_threads = stored;
    const auto groups = model->groups().legacy_groups();
    EXPECT_EQ(groups[0].listed.size(), shown + (shown < 8 ? 1 : 0)) << stored;  // plus the active eighth
  }
  order.visible_threads = 6;

  model->groups().toggleGroupMore(0);
  EXPECT_EQ(legacy_keys().size(), 12u);
  EXPECT_EQ(note(more)->text, "Show less");

  // Collapsed: only the active thread stays; a group without it shows its header alone.
  model->groups().toggleGroup(0);
  EXPECT_TRUE(model->state().collapsed_projects.count(ws->projects()[p].path));
  EXPECT_EQ(legacy_keys(), (std::vector<QString>{"legacy-group", id(t[7]), "legacy-group", "legacy-no-threads"}));
  ws->focus_thread(empty, nullptr);
  t[2]->status = SessionStatus::Working;
  const QString head = "legacy-group:" + QString::fromStdString(ws->projects()[p].path);
  EXPECT_EQ(legacy_keys(), (std::vector<QString>{"legacy-group", "legacy-group", "legacy-no-threads"}));
  EXPECT_TRUE(view<GroupRowView>(head)->badge);
  EXPECT_EQ(view<GroupRowView>(head)->led, 0);
  EXPECT_TRUE(view<GroupRowView>(head)->pulse);
  model->groups().toggleGroup(0);
  EXPECT_FALSE(view<GroupRowView>(head)->badge);  // an open group shows no light
}

TEST_F(Legacy, ArchiveAsksAgainWithinThreeSeconds) {
  confirm_archive = true;
  const auto p = project("app");
  auto t = threads(p, 3, "t");
  auto armed = [&](Session* s) { return view<LegacyThreadView>("legacy-thread:" + id(s))->armed; };

  model->groups().legacyArchive(id(t[0]));
  EXPECT_TRUE(armed(t[0]));
  model->groups().legacyArchive(id(t[1]));  // arming another row replaces the first
  EXPECT_FALSE(armed(t[0]));
  EXPECT_TRUE(armed(t[1]));
  model->groups().legacyConfirmArchive(id(t[0]));
  EXPECT_FALSE(t[0]->settled);
  model->groups().legacyConfirmArchive(id(t[1]));
  EXPECT_TRUE(t[1]->settled);

  model->groups().legacyArchive(id(t[2]));
  advance(std::chrono::milliseconds(3000));
  model->setVisibleRange(0, 10);
  model->tick();  // the tick redraws the expired row
  for (const auto& r : model->rows().rows()) {
    if (r.thread == t[2]) {
      EXPECT_FALSE(r.as<LegacyThreadView>().armed);
    }
  }
  // "Archive" again asks again.
  model->groups().legacyArchive(id(t[2]));
  EXPECT_TRUE(armed(t[2]));
  EXPECT_FALSE(t[2]->settled);
  // A "Confirm" clicked after its 3 s but before the row was drawn again still settles.
  advance(std::chrono::milliseconds(3500));
  model->groups().legacyConfirmArchive(id(t[2]));
  EXPECT_TRUE(t[2]->settled);
  ws->thread_actions().unsettle_thread(t[2]);

  confirm_archive = false;
  t[2]->status = SessionStatus::Working;
  model->groups().legacyArchive(id(t[2]));
  EXPECT_FALSE(t[2]->settled);  // not while a turn runs
  t[2]->status = SessionStatus::Idle;
  model->groups().legacyArchive(id(t[2]));
  EXPECT_TRUE(t[2]->settled);
}

TEST_F(Legacy, KeyboardOrderWalksTheGroups) {
  const auto a = project("a");
  const auto b = project("b");
  auto ta = threads(a, 2, "a");
  auto tb = threads(b, 1, "b");
  ws->focus_thread(a, ta[0]);
  model->groups().toggleGroup(1);  // collapsed without the active thread: it adds nothing
  EXPECT_EQ(model->thread_order(), (std::vector<Session*>{ta[0], ta[1]}));
  ws->focus_thread(b, tb[0]);
  EXPECT_EQ(model->thread_order(), (std::vector<Session*>{ta[0], ta[1], tb[0]}));
  EXPECT_EQ(row("legacy-thread:" + id(tb[0]))->place, 2);
  model->selectAdjacent(1);
  EXPECT_EQ(ws->active(), ta[0]);
}

}  // namespace
}  // namespace qc::sidebar::test

namespace qc::sidebar::test {
namespace {

TEST(LegacyProjectMenu, CommandsItemsAndRemoteProjects) {
  std::vector<Project> projects(2);
  projects[0].path = "/w/app";
  projects[1].path = "/w/app-2";
  projects[1].environment = "box";
  const auto label = [](const Project& p) { return "label of " + p.path; };
  const auto one = legacy_project_menu(projects, {1}, label);
  ASSERT_EQ(one.size(), 5u);
  const std::pair<const char*, bool> single[] = {
      {"Rename", true}, {"Group into...", true}, {"Copy Path", false}, {"Project settings", false}, {"Remove", true}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(one[i].label, single[i].first);
    ASSERT_EQ(one[i].items.size(), 1u);
    EXPECT_EQ(one[i].items[0].disabled, single[i].second) << one[i].label;
  }
  EXPECT_TRUE(one[4].tinted);
  EXPECT_EQ(one[0].items[0].label, "label of /w/app-2");

  // Two projects: submenus of both, but one Settings item for the first project.
  const auto two = legacy_project_menu(projects, {0, 1}, label);
  EXPECT_EQ(two[0].items.size(), 2u);
  EXPECT_FALSE(two[0].items[0].disabled);
  EXPECT_TRUE(two[0].items[1].disabled);
  ASSERT_EQ(two[3].items.size(), 1u);
  EXPECT_EQ(two[3].items[0].project, 0u);
  EXPECT_FALSE(two[2].items[1].disabled);  // a remote path can still be copied
}

TEST(LegacyProjectMenu, GroupingTexts) {
  EXPECT_EQ(grouping_trigger_text(std::nullopt, ProjectGrouping::Repository), "Use global default (Group by repository)");
  EXPECT_EQ(grouping_trigger_text(ProjectGrouping::Separate, ProjectGrouping::Repository), "Keep separate");
  EXPECT_EQ(grouping_explanation(ProjectGrouping::RepositoryPath),
            "Projects group only when both the repository and repo-relative path match.");
}

using LegacyMenu = SidebarFixture;

TEST_F(LegacyMenu, RenameGroupingAndCopyPath) {
  grouped = true;
  const auto a = project("app");
  const auto b = project("lib");
  const std::string path = ws->projects()[a].path;

  model->projects().saveProjectName(int(a), "  my app  ");
  EXPECT_EQ(ws->projects()[a].name, "my app");
  EXPECT_EQ(view<GroupRowView>("legacy-group:" + QString::fromStdString(path))->monogram, "MA");
  model->projects().saveProjectName(int(a), "   ");
  EXPECT_EQ(ws->projects()[a].name, "my app");

  // The dialog starts at the project's own entry; saving the global rule removes it.
  EXPECT_EQ(model->projects().groupingDialog(int(a)).selection, -1);
  EXPECT_EQ(model->projects().groupingDialog(int(a)).choice(0).trigger, "Use global default (Group by repository)");
  model->projects().saveProjectGrouping(int(a), int(ProjectGrouping::Separate));
  EXPECT_EQ(grouping_overrides.at(path), ProjectGrouping::Separate);
  EXPECT_EQ(model->projects().groupingDialog(int(a)).selection, int(ProjectGrouping::Separate));
  EXPECT_EQ(model->projects().groupingDialog(int(a)).chosen, 3);  // after the global rule and the two others
  model->projects().saveProjectGrouping(int(a), -1);
  EXPECT_FALSE(grouping_overrides.count(path));

  model->projects().runProjectCommand(int(ProjectCommand::CopyPath), int(b));
  EXPECT_EQ(copied, std::vector<std::string>{ws->projects()[b].path});
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].title, "Path copied");
  EXPECT_EQ(toasts[0].message, ws->projects()[b].path);

  const auto menu = model->projects().projectMenu(0);
  ASSERT_EQ(menu.size(), 5);
  EXPECT_EQ(menu[4].label, "Remove");
}

}  // namespace
}  // namespace qc::sidebar::test
