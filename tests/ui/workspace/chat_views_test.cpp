// Which threads have a chat view: made when first shown, kept while the thread lives.
#include "workspace/workspace_fixture.h"

#include <set>

#include "ui/workspace/chat_views.h"

namespace qc {
namespace {

using test::WorkspaceFixture;

TEST_F(WorkspaceFixture, AThreadGetsItsChatViewWhenFirstShownAndLosesItWhenDeleted) {
  const auto project = root.path() / "p";
  std::filesystem::create_directories(project);
  AppState state;
  state.projects.push_back({project, "p", 1});
  write_state(state);
  for (const char* id : {"a", "b", "c"}) write_thread(test::thread_record(id, project.string()));
  auto w = start();
  ChatViews views;
  views.set_workspace(w.get());
  const auto shown = [&] {
    std::vector<std::string> ids;
    for (const auto& s : views.sessions()) ids.push_back(s->id);
    return ids;
  };
  const auto active_row = [&] {
    for (int row = 0; row < views.rowCount(); ++row)
      if (views.data(views.index(row), ChatViews::ActiveRole).toBool()) return row;
    return -1;
  };
  const auto initial = shown();
  EXPECT_LE(initial.size(), 1u) << "only the thread shown at start-up has a view";

  w->focus_thread(0, w->find_thread("b"));
  w->focus_thread(0, w->find_thread("c"));
  w->focus_thread(0, w->find_thread("b"));
  const auto ids = shown();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "b"), 1) << "a view is made once";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "c"), 1);
  std::set<std::string> expected(initial.begin(), initial.end());
  expected.insert({"b", "c"});
  EXPECT_EQ(ids.size(), expected.size()) << "a thread never shown has no view";
  EXPECT_EQ(views.sessions()[static_cast<std::size_t>(active_row())]->id, "b");

  w->delete_thread(w->find_thread("c"));
  for (const auto& id : shown()) EXPECT_NE(id, "c");
  jobs.wait_idle();
}

}  // namespace
}  // namespace qc
