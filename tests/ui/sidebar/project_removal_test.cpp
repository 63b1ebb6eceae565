// Removing a project with its threads: every question comes first, and nothing is removed
// until the last one is answered.
#include <gtest/gtest.h>

#include "sidebar_fixture.h"
#include "ui/sidebar/project_removal.h"

namespace qc::sidebar::test {
namespace {

using ProjectRemoval = SidebarFixture;

struct Asked {
  std::vector<std::string> questions;
  std::vector<std::function<void()>> yes, no;
  std::vector<std::string> warnings;
  std::vector<std::function<void()>> actions;
};

RemovalServices removal(Asked& asked) {
  RemovalServices r;
  r.ask = [&asked](std::string text, std::function<void()> yes, std::function<void()> no) {
    asked.questions.push_back(std::move(text));
    asked.yes.push_back(std::move(yes));
    asked.no.push_back(std::move(no));
  };
  r.warn = [&asked](std::string title, std::string, std::string action, std::function<void()> act) {
    asked.warnings.push_back(title + " / " + action);
    asked.actions.push_back(std::move(act));
  };
  r.cleanup_deleted_worktrees = [] { return false; };
  return r;
}

TEST_F(ProjectRemoval, AsksEverythingBeforeRemovingAnything) {
  const auto keep = project("keep");
  const auto gone = project("gone");
  Session* a = thread(gone, "a");
  Session* b = thread(gone, "b");
  const auto wt = root.path() / "wt-b";
  std::filesystem::create_directories(wt);
  b->worktree = Worktree{wt, "feature", root.path() / "gone"};
  fresh(gone);  // a never-started draft does not count
  thread(keep, "stays");
  model->state().project_scope = std::make_pair(ws->projects()[gone].path, std::optional<std::string>());
  Asked asked;

  prompt_remove_project(*ws, gone, removal(asked));
  ASSERT_EQ(asked.warnings, std::vector<std::string>{"Project is not empty / Delete anyway"});
  EXPECT_TRUE(asked.questions.empty());
  asked.actions[0]();
  ASSERT_EQ(asked.questions.size(), 1u);
  EXPECT_EQ(asked.questions[0].substr(0, asked.questions[0].find('\n')),
            "Remove project \"gone\" and delete its 2 threads?");
  asked.yes[0]();
  // The worktree question is open: the project and its threads are all still there.
  ASSERT_EQ(asked.questions.size(), 2u);
  EXPECT_EQ(asked.questions[1].substr(0, asked.questions[1].find('\n')), "Delete the project's 1 worktree too?");
  ASSERT_EQ(ws->projects().size(), 2u);
  EXPECT_EQ(ws->projects()[gone].threads.size(), 3u);
  EXPECT_TRUE(ws->project_of(a));
  asked.no[1]();
  ASSERT_EQ(ws->projects().size(), 1u);
  EXPECT_EQ(ws->projects()[0].name, "keep");
  EXPECT_EQ(ws->threads().size(), 1u);
  EXPECT_FALSE(model->state().project_scope);
  EXPECT_TRUE(std::filesystem::exists(wt));  // kept, as answered
  EXPECT_EQ(asked.questions.size(), 2u);     // the workspace asked nothing more itself
}

TEST_F(ProjectRemoval, AProjectWithOnlyDraftsIsAskedOnceAndRemoved) {
  const auto p = project("drafts");
  fresh(p);
  Asked asked;
  prompt_remove_project(*ws, p, removal(asked));
  EXPECT_TRUE(asked.warnings.empty());
  ASSERT_EQ(asked.questions.size(), 1u);
  EXPECT_EQ(asked.questions[0].substr(0, asked.questions[0].find('\n')), "Remove project \"drafts\"?");
  EXPECT_NE(asked.questions[0].find("This removes only this project entry."), std::string::npos);
  asked.no[0]();
  EXPECT_EQ(ws->projects().size(), 1u);
  asked.yes[0]();
  EXPECT_TRUE(ws->projects().empty());
}

}  // namespace
}  // namespace qc::sidebar::test
