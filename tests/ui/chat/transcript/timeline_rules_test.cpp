// Turn folding, item visibility and the texts of the turn header and the working row.
#include <gtest/gtest.h>

#include "json/json.h"
#include "ui/chat/transcript/timeline_rules.h"

namespace qc::transcript {
namespace {

TimelineItem user(std::string t) { return TimelineItem{item::User{std::move(t), {}, 0}}; }
TimelineItem answer(std::string t) { return TimelineItem{item::Assistant{std::move(t), 0, {}}}; }
TimelineItem end(std::uint64_t ms) { return TimelineItem{item::TurnEnd{std::nullopt, 0, ms}}; }
TimelineItem notice(bool error) { return TimelineItem{item::Notice{"n", error}}; }
TimelineItem tool(std::string name) {
  item::Tool t;
  t.name = std::move(name);
  return TimelineItem{t};
}

TEST(TimelineRules, DurationsAndWorkingRow) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "1ms"},   {999, "999ms"}, {1000, "1s"}, {1500, "1.5s"}, {9999, "10s"},         {10000, "10s"},
      {59999, "59s"}, {60000, "1m"}, {90000, "1m 30s"}, {3600000, "1h"}, {3601000, "1h 1s"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(format_duration(ms), text) << ms;
  EXPECT_EQ(working_row_text(std::nullopt), "Working...");
  EXPECT_EQ(working_row_text(59), "Working for 59s");
  EXPECT_EQ(working_row_text(61), "Working for 1m 1s");
  EXPECT_EQ(working_row_text(3725), "Working for 1h 2m");
}

TEST(TimelineRules, FoldedAndOpenTurns) {
  const Items items{user("q"),   tool("Read"), notice(false), notice(true), tool("TodoWrite"),
                    answer("a"), end(1500),    user("next"),  tool("Bash")};
  TimelineIndex index;
  index.rebuild(items);
  ASSERT_TRUE(index.span(1));
  EXPECT_EQ(index.span(1)->turn_end, 6u);
  EXPECT_FALSE(index.span(0));  // a user item stands outside
  EXPECT_FALSE(index.span(8));  // the running turn
  EXPECT_EQ(index.last_user(), 7u);

  auto shown = [&](bool expanded) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (item_shown(items, i, index.span(i), expanded, false)) out.push_back(i);
    return out;
  };
  // Folded: the answer and the error notice; the todo list never (the dock has it).
  EXPECT_EQ(shown(false), (std::vector<std::size_t>{0, 3, 5, 7, 8}));
  EXPECT_EQ(shown(true), (std::vector<std::size_t>{0, 1, 2, 3, 5, 7, 8}));
  EXPECT_TRUE(item_shown(items, 6, index.span(6), false, true));  // a turn end with changes

  EXPECT_TRUE(turn_expanded(true, true));
  EXPECT_FALSE(turn_expanded(true, false));
  EXPECT_TRUE(turn_expanded(false, false));
}

TEST(TimelineRules, IndexFollowsAppendsAndChanges) {
  Items items{user("q"), tool("Read")};
  TimelineIndex index;
  index.rebuild(items);
  EXPECT_FALSE(index.span(1));
  items.push_back(answer("a"));
  items.push_back(end(10));
  index.update(items, 2);
  ASSERT_TRUE(index.span(1));
  EXPECT_EQ(index.span(1)->final_answer, 2u);
  items.push_back(user("again"));
  items.push_back(answer("b"));
  index.update(items, 4);
  EXPECT_EQ(index.last_user(), 4u);
  // A change inside the first turn recomputes it; the result matches a fresh build.
  items[2] = notice(true);
  index.update(items, 2);
  TimelineIndex fresh;
  fresh.rebuild(items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(index.span(i).has_value(), fresh.span(i).has_value()) << i;
    if (index.span(i)) {
      EXPECT_EQ(index.span(i)->final_answer, fresh.span(i)->final_answer) << i;
    }
  }
  EXPECT_EQ(index.last_user(), fresh.last_user());
}

TEST(TimelineRules, DelegatedResultsAreShown) {
  const Items items{user("[Quorline Rido] Delegated task \"x\" finished: ok")};
  EXPECT_TRUE(is_delegated_result(items[0]));
  EXPECT_TRUE(item_shown(items, 0, std::nullopt, false, false));
  EXPECT_FALSE(is_delegated_result(user("plain")));
}

}  // namespace
}  // namespace qc::transcript
