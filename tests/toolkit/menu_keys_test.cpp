// The keyboard's walk through a menu: every usable entry is reached, whatever stands between.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "toolkit/menu_keys.h"

namespace qc::toolkit {
namespace {

TEST(MenuKeys, EveryKeyReachesTheUsableEntries) {
  // 0 heading, 1 item, 2 separator, 3 item, 4 disabled, 5 item, 6 heading
  const std::vector<bool> menu = {false, true, false, true, false, true, false};
  struct Case {
    const char* what;
    int current;
    int key;
    int want;
  } cases[] = {
      {"Down from none: the first usable", -1, Qt::Key_Down, 1},
      {"Up from none: the last usable", -1, Qt::Key_Up, 5},
      {"Down skips a separator", 1, Qt::Key_Down, 3},
      {"Down skips a disabled entry", 3, Qt::Key_Down, 5},
      {"Down wraps past headings", 5, Qt::Key_Down, 1},
      {"Up wraps", 1, Qt::Key_Up, 5},
      {"Home", 5, Qt::Key_Home, 1},
      {"End", 1, Qt::Key_End, 5},
      {"End from none", -1, Qt::Key_End, 5},
      {"Page Down stops at the end", 1, Qt::Key_PageDown, 5},
      {"Page Up stops at the top", 5, Qt::Key_PageUp, 1},
      {"Page Down from none", -1, Qt::Key_PageDown, 1},
      {"another key keeps it", 3, Qt::Key_A, 3},
      {"a current past the end counts as none", 40, Qt::Key_Down, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_step(menu, c.current, c.key), c.want) << c.what;

  // A long menu: Down walks every entry in turn and Page Down a page at a time.
  std::vector<bool> long_menu(32, true);
  long_menu[0] = false;  // a heading
  int at = -1;
  std::vector<int> seen;
  for (int i = 0; i < 31; ++i) seen.push_back(at = menu_step(long_menu, at, Qt::Key_Down));
  EXPECT_EQ(seen.front(), 1);
  EXPECT_EQ(seen.back(), 31);
  EXPECT_EQ(menu_step(long_menu, 1, Qt::Key_PageDown, 8), 9);
  EXPECT_EQ(menu_step(long_menu, 30, Qt::Key_PageDown, 8), 31);

  for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
    EXPECT_EQ(menu_step({false, false}, -1, key), -1) << "nothing usable: nothing highlighted";
  EXPECT_EQ(menu_step({}, -1, Qt::Key_Down), -1);
}

}  // namespace
}  // namespace qc::toolkit
