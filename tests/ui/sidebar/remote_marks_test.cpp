// A linked machine's project beside a local one at the very same path: every place the sidebar
// names the project or its machine (thread rows, hover card, group header, scope picker, menus,
// dialogs, the removal question) shows the machine's label, never its id, and shows its folders
// as that machine names them, not shortened with this machine's home folder.
#include <gtest/gtest.h>

#include "linked_studio.h"
#include "sidebar_fixture.h"
#include "support/scoped_env.h"
#include "ui/sidebar/project_removal.h"
#include "workspace/project_labels.h"
#include "workspace/workspace_environments.h"

namespace qc::sidebar::test {
namespace {

class RemoteMarks : public SidebarFixture {
 protected:
  void SetUp() override {
    SidebarFixture::SetUp();
    ws->environments().set_linked_environments(&linked);
    std::filesystem::create_directories(home / "src" / "app");
    local = ws->ensure_project((home / "src" / "app").string(), "app");
    remote = ws->ensure_remote_project("remote-1", (home / "src" / "app").string(), "app");
  }
  void TearDown() override {
    ws->environments().set_linked_environments(nullptr);
    SidebarFixture::TearDown();
  }
  // A started thread of the project; a linked machine's is bound to its id there.
  Session* started(std::size_t project, const std::string& title) {
    if (!ws->projects()[project].environment) return thread(project, title);
    ThreadSetup setup;
    setup.instance = "claude";
    setup.project = ws->projects()[project].path;
    auto made = std::make_unique<Session>("h-" + title, setup, wall - 100'000, SessionServices{});
    made->remote = RemoteThreadLink{};
    made->remote->environment = "remote-1";
    made->remote->thread = "h-" + title;
    made->title = title;
    made->items.push_back(TimelineItem{item::User{"hello from " + title, {}, wall}});
    made->status = SessionStatus::Idle;
    made->updated = made->last_message = wall - 50'000;
    return ws->add_thread(project, std::move(made));
  }

  std::filesystem::path home = root.path() / "home" / "alice";
  qc::test::ScopedEnv home_env{"HOME", home.c_str()};
  LinkedStudio linked;
  std::size_t local = 0, remote = 0;
};

TEST_F(RemoteMarks, TheLinkedMachinesProjectIsNamedByItsLabelAndItsOwnPaths) {
  const std::string host_path = (home / "src" / "app").string();
  ASSERT_NE(local, remote) << "the same folder on a linked machine is another project";
  Session* here = started(local, "here");
  Session* there = started(remote, "there");

  struct Case {
    const char* what;
    std::string local, remote;
  };
  auto thread_machine = [&](Session* s) {
    s->worktree.reset();  // with a branch the machine line gives way to it
    const ThreadRowView* v = thread_view(s);
    return v ? (v->machine + " " + v->machine_icon).toStdString() : std::string("(no row)");
  };
  auto worktree_tooltip = [&](Session* s) {
    s->worktree = Worktree{home / "wt" / s->title, "feature", host_path};
    const ThreadRowView* v = thread_view(s);
    return v ? v->worktree_tooltip.toStdString() : std::string("(no row)");
  };
  auto hover = [&](Session* s) {
    const HoverFacts f = model->hover().hoverFacts(id(s));
    return (f.environment + " " + f.environment_icon).toStdString();
  };
  auto rename = [&](std::size_t p) {
    const RenameDialog d = model->projects().renameDialog(int(p));
    return (d.description + (d.environment_shown ? " | " + d.environment : QString())).toStdString();
  };
  auto grouping = [&](std::size_t p) { return model->projects().groupingDialog(int(p)).description.toStdString(); };
  auto removal = [&](std::size_t p) {
    std::string asked;
    RemovalServices r;
    r.ask = [&](std::string text, std::function<void()>, std::function<void()>) { asked = std::move(text); };
    r.warn = [&](std::string, std::string, std::string, std::function<void()> act) { act(); };
    r.cleanup_deleted_worktrees = [] { return false; };
    prompt_remove_project(*ws, p, r);
    const auto first = asked.find('\n');
    return asked.substr(first + 1, asked.find('\n', asked.find('\n', first + 1) + 1) - first - 1);
  };

  const std::vector<Case> cases = {
      {"thread row's machine line", thread_machine(here), thread_machine(there)},
      {"hover card", hover(here), hover(there)},
      {"worktree tooltip", worktree_tooltip(here), worktree_tooltip(there)},
      {"project label", project_label(*ws, ws->projects()[local]), project_label(*ws, ws->projects()[remote])},
      {"rename dialog", rename(local), rename(remote)},
      {"grouping dialog", grouping(local), grouping(remote)},
      {"removal question", removal(local), removal(remote)},
  };
  const std::vector<std::pair<std::string, std::string>> want = {
      {"devbox icons/laptop.svg", "Studio icons/server.svg"},
      {"devbox icons/laptop.svg", "Studio icons/server.svg"},
      {"Worktree: ~/wt/here (feature)", "Worktree: " + (home / "wt" / "there").string() + " (feature)"},
      {"~/src/app", "Studio \u2014 " + host_path},
      {"Update the title for ~/src/app.", "Update the title for " + host_path + ". | Environment: Studio"},
      {"Choose how ~/src/app should be grouped in the sidebar.",
       "Choose how " + host_path + " should be grouped in the sidebar."},
      {"Path: ~/src/app\nEnvironment: Local", "Path: " + host_path + "\nEnvironment: Studio"},
  };
  ASSERT_EQ(cases.size(), want.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(cases[i].local, want[i].first);
    EXPECT_EQ(cases[i].remote, want[i].second);
  }
}

TEST_F(RemoteMarks, GroupHeadersAndTheScopePickerNameTheMachine) {
  grouped = true;
  started(local, "here");
  started(remote, "there");
  model->rebuild();
  std::vector<const GroupRowView*> groups;
  std::set<QString> keys;
  for (const auto& r : model->rows().rows()) {
    EXPECT_TRUE(keys.insert(r.key).second) << "two rows share the key " << r.key.toStdString();
    if (const auto* g = std::get_if<GroupRowView>(&r.view)) groups.push_back(g);
  }
  ASSERT_EQ(groups.size(), 2u);
  std::map<bool, QString> machine;
  for (const GroupRowView* g : groups) machine[g->remote] = g->machine;
  EXPECT_EQ(machine.at(true), "Studio") << "the remote slot's tooltip";
  EXPECT_EQ(machine.at(false), "");

  // With a linked project in the list, each choice carries its machine's pill.
  std::map<int, QString> pills;
  for (const ScopeChoice& c : model->header().scope_choice_views())
    if (c.project >= 0) pills[c.project] = c.pill_shown ? c.pill : QString();
  EXPECT_EQ(pills.at(int(local)), "Local");
  EXPECT_EQ(pills.at(int(remote)), "Studio");
}

// The rows show a project's name, branch and machine as they are now, after each change, also
// while another project's rows stay as they were.
TEST_F(RemoteMarks, RowsFollowTheirProjectsNameBranchAndMachine) {
  Session* there = started(remote, "there");
  Session* here = started(local, "here");
  auto row = [&](Session* s) { return *thread_view(s); };
  EXPECT_EQ(row(there).machine, "Studio");
  EXPECT_EQ(row(there).branch, "");
  git::GitFacts facts;
  facts.branch = "one";
  ws->set_remote_project_git(remote, facts);
  EXPECT_EQ(row(there).branch, "one");
  facts.branch = std::string(40, 'b');
  ws->set_remote_project_git(remote, facts);
  EXPECT_EQ(row(there).branch.size(), 32);  // cut in the middle
  ws->set_remote_project_git(remote, std::nullopt);
  EXPECT_EQ(row(there).branch, "");
  ws->rename_project(remote, "renamed");
  EXPECT_EQ(row(there).project_name, "renamed");
  EXPECT_EQ(row(here).project_name, "app");
  ws->environments().set_linked_environments(nullptr);  // the label is gone: the id stands in
  EXPECT_EQ(row(there).machine, "remote-1");
  EXPECT_EQ(row(here).machine, "devbox");
}

}  // namespace
}  // namespace qc::sidebar::test
