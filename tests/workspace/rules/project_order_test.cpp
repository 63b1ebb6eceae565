#include "workspace/project_order.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

using Thread = ProjectSortKey::Thread;
using Order = std::vector<std::size_t>;

ProjectSortKey project(std::string name, std::uint64_t added, std::vector<Thread> threads = {}) {
  return {std::move(name), added, std::move(threads)};
}

TEST(ProjectOrder, FewProjectsAndManualNeverMove) {
  const std::vector<ProjectSortKey> three = {project("b", 1), project("a", 3), project("c", 2)};
  for (ProjectOrder order :
       {ProjectOrder::LastMessage, ProjectOrder::Name, ProjectOrder::Added, ProjectOrder::Manual}) {
    EXPECT_EQ(sorted_project_indices({}, order), Order{});
    EXPECT_EQ(sorted_project_indices({project("x", 5)}, order), Order{0});
  }
  EXPECT_EQ(sorted_project_indices(three, ProjectOrder::Manual), (Order{0, 1, 2}));
}

TEST(ProjectOrder, ByTable) {
  struct Case {
    const char* what;
    std::vector<ProjectSortKey> projects;
    ProjectOrder order;
    Order want;
  };
  const Case cases[] = {
      {"names ignore case and equal names keep their order",
       {project("beta", 0), project("Alpha", 0), project("alpha", 0), project("Zeta", 0)},
       ProjectOrder::Name,
       {1, 2, 0, 3}},
      {"a prefix comes first", {project("abc", 0), project("ab", 0)}, ProjectOrder::Name, {1, 0}},
      // "Été" as bytes would sort before "éta"; lower-cased it is "été", after "éta".
      {"lower-casing is not only A to Z",
       {project("\xC3\x89t\xC3\xA9", 0), project("\xC3\xA9ta", 0)},
       ProjectOrder::Name,
       {1, 0}},
      {"added: newest first, same instant keeps order",
       {project("a", 5), project("b", 9), project("c", 5)},
       ProjectOrder::Added,
       {1, 0, 2}},
      {"last message: drafts do not count, the latest thread does",
       {project("a", 0, {{1, 500}, {0, 9000}}), project("b", 0, {{1, 100}, {1, 800}})},
       ProjectOrder::LastMessage,
       {1, 0}},
      {"last message: drafts only rank by the added time",
       {project("old", 0, {{1, 60'000}}), project("new", 119'000, {{0, 0}})},
       ProjectOrder::LastMessage,
       {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(sorted_project_indices(c.projects, c.order), c.want) << c.what;
}

TEST(ProjectOrder, LastActivity) {
  EXPECT_EQ(project_last_activity(project("p", 42)), 42u);
  EXPECT_EQ(project_last_activity(project("p", 42, {{0, 99}})), 42u);
  EXPECT_EQ(project_last_activity(project("p", 42, {{3, 7}, {1, 5}})), 7u);
}

TEST(ProjectOrder, CollapsedProjectsByPathParts) {
  EXPECT_EQ(sorted_collapsed_projects({"/b", "/a-b", "/a/b"}), (std::vector<std::string>{"/a/b", "/a-b", "/b"}));
  EXPECT_TRUE(path_parts_less("/", "/a"));
  EXPECT_TRUE(path_parts_less("/z", "a"));  // the root before any name
  EXPECT_FALSE(path_parts_less("/a//b/", "/a/b"));
  EXPECT_FALSE(path_parts_less("/a/b", "/a//b/"));
  // Equal paths keep their order.
  EXPECT_EQ(sorted_collapsed_projects({"/a//b/", "/a/b", "/a"}), (std::vector<std::string>{"/a", "/a//b/", "/a/b"}));
}

}  // namespace
}  // namespace qc
