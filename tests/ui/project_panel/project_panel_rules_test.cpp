// When the project panel shows: asked for, in a wide enough window, with no surface in front and a
// project in focus.
#include <gtest/gtest.h>

#include "ui/project_panel/project_panel.h"

namespace qc::ui {
namespace {

TEST(ProjectPanelRules, NeedsRoomNoSurfaceAndAProject) {
  EXPECT_TRUE(project_panel_shown(true, false, true, 1120));
  EXPECT_FALSE(project_panel_shown(true, false, true, 1119));
  EXPECT_FALSE(project_panel_shown(false, false, true, 1400));
  EXPECT_FALSE(project_panel_shown(true, true, true, 1400));
  EXPECT_FALSE(project_panel_shown(true, false, false, 1400));
}

}  // namespace
}  // namespace qc::ui
