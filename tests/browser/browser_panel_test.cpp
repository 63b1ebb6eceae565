// Which browser panel is the shown one: set only when the shown panel changed, and a flag set
// to the value it has changes and redraws nothing.
#include <gtest/gtest.h>

#include "browser/browser_panel.h"

namespace qc {
namespace {

TEST(BrowserPanel, ShownFlagAndItsCopyChangeTogether) {
  BrowserPanel panel;
  int redraws = 0;
  QObject::connect(&panel, &BrowserPanel::changed, [&] { ++redraws; });
  panel.set_shown(false);
  EXPECT_EQ(redraws, 0);
  panel.set_shown(true);
  EXPECT_TRUE(panel.shown());
  EXPECT_TRUE(panel.inner().shown);
  EXPECT_EQ(redraws, 1);
  panel.set_shown(true);
  EXPECT_EQ(redraws, 1);
}

TEST(BrowserPanel, TheWorkspaceStepRunsOnlyWhenTheShownPanelChanged) {
  BrowserPanel a, b;
  int redraws = 0;
  for (auto* p : {&a, &b}) QObject::connect(p, &BrowserPanel::changed, [&] { ++redraws; });
  QPointer<BrowserPanel> last;
  const std::vector<BrowserPanel*> panels{&a, &b};

  update_shown_browser_panels(panels, &a, last);
  EXPECT_TRUE(a.shown());
  EXPECT_FALSE(b.shown());
  EXPECT_EQ(redraws, 1);
  // The same panel again: nothing is touched, even a flag changed behind the step's back.
  b.set_shown(true);
  redraws = 0;
  update_shown_browser_panels(panels, &a, last);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(b.shown());

  update_shown_browser_panels(panels, &b, last);
  EXPECT_FALSE(a.shown());
  EXPECT_TRUE(b.shown());
  // No browser panel shown any more: false for all.
  update_shown_browser_panels(panels, nullptr, last);
  EXPECT_FALSE(a.shown());
  EXPECT_FALSE(b.shown());
}

}  // namespace
}  // namespace qc
