#include "terminal/terminal_layout.h"

#include <gtest/gtest.h>

namespace qc::terminal {
namespace {

using V = std::vector<std::uint32_t>;

TerminalLayout three_tabs() {
  TerminalLayout l;
  l.new_group();
  l.new_group();
  l.new_group();
  return l;
}

TEST(TerminalLayout, NumbersTakeTheLowestFreeAndCloseMovesActiveToTheNextInCreationOrder) {
  TerminalLayout l = three_tabs();
  EXPECT_EQ(l.terminals(), (V{1, 2, 3}));
  EXPECT_EQ(l.groups().size(), 3u);
  l.select(2);
  l.remove(2);
  EXPECT_EQ(l.active(), 3u);
  l.remove(3);
  EXPECT_EQ(l.active(), 1u);  // the last one closed: the new last is active
  l.remove(1);
  EXPECT_EQ(l.active(), std::nullopt);
  EXPECT_TRUE(l.groups().empty());

  TerminalLayout again = three_tabs();
  again.remove(1);
  EXPECT_EQ(again.new_group(), 1u);
  EXPECT_EQ(again.terminals(), (V{2, 3, 1}));
  EXPECT_EQ(again.groups().back().members, (V{1}));
  again.remove(7);  // unknown: nothing
  again.select(9);
  EXPECT_EQ(again.active(), 1u);
}

TEST(TerminalLayout, SplitsFillAGroupOfFourAfterTheActivePane) {
  TerminalLayout l;
  auto [made, first] = l.split(SplitDirection::Vertical);  // nothing yet: a first tab
  EXPECT_TRUE(made);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(l.active_group()->split, SplitDirection::Horizontal);
  l.split(SplitDirection::Horizontal);  // 1 2
  l.select(1);
  l.split(SplitDirection::Horizontal);  // 1 3 2
  EXPECT_EQ(l.active_group()->members, (V{1, 3, 2}));
  auto [fourth_made, fourth] = l.split(SplitDirection::Vertical);
  EXPECT_TRUE(fourth_made);
  EXPECT_EQ(fourth, 4u);
  EXPECT_EQ(l.active_group()->members, (V{1, 3, 4, 2}));
  EXPECT_EQ(l.active_group()->split, SplitDirection::Vertical);  // the latest split sets the whole group
  EXPECT_EQ(l.split(SplitDirection::Horizontal), (std::pair<bool, std::uint32_t>{false, 0}));
  EXPECT_EQ(l.terminals(), (V{1, 2, 3, 4}));
  l.remove(3);
  EXPECT_EQ(l.groups().size(), 1u);
  EXPECT_EQ(l.groups()[0].members, (V{1, 4, 2}));
}

}  // namespace
}  // namespace qc::terminal
