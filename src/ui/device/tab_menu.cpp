#include "ui/device/tab_menu.h"

namespace qc::device {

std::vector<TabMenuEntry> device_tab_menu(QPointer<QObject> panel, DeviceTabs* tabs, std::string tab) {
  auto act = [panel, tabs, tab](void (DeviceTabs::*what)(const std::string&)) {
    return [panel, tabs, tab, what] {
      if (panel && tabs) (tabs->*what)(tab);
    };
  };
  return {{"Rename", act(&DeviceTabs::start_tab_rename)}, {"Close", act(&DeviceTabs::close_tab)}};
}

}  // namespace qc::device
