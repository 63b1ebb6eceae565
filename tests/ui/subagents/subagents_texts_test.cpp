// The subagents panel's counts as it words them.
#include <gtest/gtest.h>

#include "ui/subagents/subagents_panel.h"

namespace qc::ui {
namespace {

TEST(SubagentsPanelTexts, Counts) {
  EXPECT_EQ(working_pill(2), "2 working");
  EXPECT_EQ(finished_title(3), "Finished \u00b7 3");
}

}  // namespace
}  // namespace qc::ui
