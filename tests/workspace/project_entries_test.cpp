// What the environment strip reads of each project: the order, the flags, the previous worktree.
#include "workspace_fixture.h"

#include "workspace/project_entries.h"

using namespace qc;
using namespace qc::test;

namespace {

Worktree tree(std::string root) { return Worktree{root, "b-" + root, "/repo"}; }

TEST(PreviousWorktree, TheLatestThreadWithItemsWhoseFolderStillExists) {
  const auto exists = [](const std::filesystem::path& p) { return p.string() != "/gone"; };
  struct Case {
    const char* what;
    std::vector<WorktreeCandidate> threads;
    std::optional<std::string> root;
  } cases[] = {
      {"none", {}, std::nullopt},
      {"a draft never sent", {{0, tree("/a"), 9}}, std::nullopt},
      {"a thread without a worktree, however recent", {{1, tree("/a"), 1}, {1, std::nullopt, 9}}, "/a"},
      {"the newer folder is gone", {{1, tree("/a"), 1}, {1, tree("/gone"), 9}}, "/a"},
      {"equal times: the later in the list", {{1, tree("/a"), 5}, {1, tree("/b"), 5}}, "/b"},
      {"newest wins", {{1, tree("/a"), 7}, {1, tree("/b"), 5}}, "/a"},
  };
  for (const auto& c : cases) {
    auto got = previous_worktree(c.threads, exists);
    EXPECT_EQ(got ? std::optional<std::string>(got->root.string()) : std::nullopt, c.root) << c.what;
  }
}

TEST_F(WorkspaceFixture, ProjectEntriesFollowTheProjectOrderAndMarkTheScratchFolder) {
  const auto zeta = root.path() / "zeta", alpha = root.path() / "Alpha", scratch = root.path() / "scratch";
  for (const auto& p : {zeta, alpha, scratch}) std::filesystem::create_directories(p);
  AppState state;
  state.projects = {{zeta, "zeta", 1}, {alpha, "Alpha", 2}, {scratch, "scratch", 3}};
  write_state(state);
  auto s = services();
  s.project_order = [] { return ProjectOrder::Name; };
  s.machine_name = [] { return std::string("box"); };
  s.scratch_dir = [scratch] { return std::optional<std::filesystem::path>(scratch); };
  Workspace w(std::nullopt, std::move(s));
  w.start();
  jobs.wait_idle();

  const WorkspaceProjects got = w.project_entries();
  EXPECT_EQ(got.machine_name, "box");
  std::vector<std::string> names;
  for (const auto& e : got.entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "scratch", "zeta"})) << "lower-cased names";
  ASSERT_TRUE(got.find(scratch.string() + "/", std::nullopt));
  EXPECT_TRUE(got.find(scratch.string() + "/", std::nullopt)->is_scratch);
  EXPECT_FALSE(got.find(zeta.string(), std::nullopt)->is_scratch);
  EXPECT_FALSE(got.find(zeta.string(), std::nullopt)->is_git) << "not inside a work tree";
  EXPECT_FALSE(got.find(zeta.string(), "remote")) << "the environment must match too";
}

}  // namespace
