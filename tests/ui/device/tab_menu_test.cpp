// A device tab's context menu: its entries in order, each on its tab, none once the panel is gone.
#include <gtest/gtest.h>

#include <QObject>

#include <memory>

#include "ui/device/tab_menu.h"

namespace qc::device {
namespace {

struct Tabs : QObject, DeviceTabs {
  std::vector<std::string> done;
  void start_tab_rename(const std::string& tab) override { done.push_back("rename " + tab); }
  void close_tab(const std::string& tab) override { done.push_back("close " + tab); }
};

TEST(DeviceTabMenu, RenameThenCloseOnThatTab) {
  auto panel = std::make_unique<Tabs>();
  Tabs* tabs = panel.get();
  auto menu = device_tab_menu(panel.get(), tabs, "pixel-7");
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].label, "Rename");
  EXPECT_EQ(menu[1].label, "Close");
  menu[1].run();
  menu[0].run();
  EXPECT_EQ(tabs->done, (std::vector<std::string>{"close pixel-7", "rename pixel-7"}));
  panel.reset();
  menu[0].run();  // the panel is gone: nothing happens
}

}  // namespace
}  // namespace qc::device
