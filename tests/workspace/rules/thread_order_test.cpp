#include "workspace/thread_order.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

using Keys = std::vector<std::uint64_t>;

std::vector<NavEntry> entries(Keys keys) {
  std::vector<NavEntry> out;
  for (auto k : keys) out.push_back({0, k});
  return out;
}

Keys keys_of(const std::vector<NavEntry>& order) {
  Keys out;
  for (const auto& e : order) out.push_back(e.thread);
  return out;
}

NavigationInput shelves() {
  NavigationInput in;
  in.sections.pinned = entries({1});
  in.sections.inbox = entries({2, 3});
  in.sections.working = entries({4, 5});
  in.sections.snoozed = entries({6});
  Keys settled;
  for (std::uint64_t k = 100; k < 115; ++k) settled.push_back(k);
  in.sections.settled = entries(settled);
  return in;
}

TEST(ThreadOrder, SidebarOrderByShelves) {
  struct Case {
    const char* what;
    std::function<void(NavigationInput&)> set;
    Keys want;
  };
  const Case cases[] = {
      {"collapsed shelves: pinned and inbox only", [](NavigationInput&) {}, {1, 2, 3}},
      {"a collapsed shelf still gives its active thread", [](NavigationInput& in) { in.active = 5; }, {1, 2, 3, 5}},
      {"the active settled thread and no other settled", [](NavigationInput& in) { in.active = 112; }, {1, 2, 3, 112}},
      {"expanded shelves",
       [](NavigationInput& in) {
         in.working_expanded = in.snoozed_expanded = true;
         in.settled_expanded = true;
         in.settled_limit = 2;
       },
       {1, 2, 3, 4, 5, 6, 100, 101}},
      {"settled limit plus the active one further down",
       [](NavigationInput& in) {
         in.settled_expanded = true;
         in.settled_limit = 10;
         in.active = 113;
       },
       {1, 2, 3, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 113}},
      {"search text: the results, whatever the shelves",
       [](NavigationInput& in) {
         in.search_text = "fix";
         in.search_results = entries({6, 2});
       },
       {6, 2}},
      {"grouped sidebar: the grouped list",
       [](NavigationInput& in) {
         in.grouped = true;
         in.search_text = "fix";
         in.grouped_list = entries({3, 1});
       },
       {3, 1}},
  };
  for (const Case& c : cases) {
    NavigationInput in = shelves();
    c.set(in);
    EXPECT_EQ(keys_of(sidebar_thread_order(in)), c.want) << c.what;
  }
}

TEST(ThreadOrder, AdjacentThreadWraps) {
  const auto order = entries({1, 2, 3});
  EXPECT_EQ(adjacent_thread(order, 3, +1)->thread, 1u);
  EXPECT_EQ(adjacent_thread(order, 1, -1)->thread, 3u);
  EXPECT_EQ(adjacent_thread(order, 2, +1)->thread, 3u);
  EXPECT_EQ(adjacent_thread(order, std::nullopt, -1)->thread, 3u);
  EXPECT_EQ(adjacent_thread(order, 99, +1)->thread, 1u);  // a draft is not in the order
  EXPECT_FALSE(adjacent_thread({}, 1, +1));
  // From the last inbox thread, NextThread reaches the active settled thread.
  NavigationInput in = shelves();
  in.active = 110;
  EXPECT_EQ(adjacent_thread(sidebar_thread_order(in), 3, +1)->thread, 110u);
}

TEST(ThreadOrder, SelectionInSelectionOrder) {
  EXPECT_EQ(selected_in_order(entries({1, 2, 3}), {3, 9, 1}), (Keys{3, 1}));
}

TEST(ThreadOrder, ListSorts) {
  std::vector<ThreadTimes> t = {{1, 10, 0, 50, std::nullopt}, {2, 60, 0, 0, std::nullopt}, {3, 5, 0, 55, std::nullopt}};
  auto order = [](const std::vector<ThreadTimes>& v) {
    Keys k;
    for (const auto& x : v) k.push_back(x.key);
    return k;
  };
  sort_grouped_threads(t, ThreadOrder::LastMessage);
  EXPECT_EQ(order(t), (Keys{2, 3, 1}));
  sort_grouped_threads(t, ThreadOrder::Created);
  EXPECT_EQ(order(t), (Keys{2, 1, 3}));
  std::vector<ThreadTimes> s = {{1, 0, 30, 0, 5}, {2, 0, 40, 0, std::nullopt}, {3, 0, 10, 0, 40}};
  sort_settled_threads(s);
  EXPECT_EQ(order(s), (Keys{2, 3, 1}));  // 2 and 3 tie at 40 and keep their order
  sort_by_updated(s);
  EXPECT_EQ(order(s), (Keys{2, 1, 3}));

  std::vector<std::string> models = {"c:x", "a:m", "b:n", "a:z"};
  sort_by_model_order(models, {"b:n", "a:m"});
  EXPECT_EQ(models, (std::vector<std::string>{"b:n", "a:m", "c:x", "a:z"}));
}

TEST(ThreadOrder, NewThreadDecision) {
  using Kind = NewThreadDecision::Kind;
  struct Case {
    const char* what;
    NewThreadInput in;
    NewThreadDecision want;
  };
  const Case cases[] = {
      {"no project, no environment: local folder page", {0, false, false, 0, {}, 0}, {Kind::PaletteLocalFolder, 0}},
      {"no project, an environment: environments page", {0, true, false, 0, {}, 1}, {Kind::PaletteEnvironments, 0}},
      {"three projects: new-thread page", {3, false, true, 2, {}, 0}, {Kind::PaletteNewThread, 0}},
      {"three projects, grouped sidebar: the active thread's project",
       {3, true, true, 2, {}, 0},
       {Kind::StartThread, 2}},
      {"forced without an active thread: the filtered project", {3, true, false, 2, 1, 0}, {Kind::StartThread, 1}},
      {"one project starts at once", {1, false, false, 0, {}, 0}, {Kind::StartThread, 0}},
      {"a stale focus index falls back", {2, true, true, 7, {}, 0}, {Kind::StartThread, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(open_thread_or_palette(c.in), c.want) << c.what;
}

}  // namespace
}  // namespace qc
