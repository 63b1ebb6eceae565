#pragma once
// The context menu of a device tab: what it offers and the device panel it acts on, held weakly
// so that a menu outliving its panel does nothing.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace qc::device {

// What the device panel does for a tab.
class DeviceTabs {
 public:
  virtual ~DeviceTabs() = default;
  virtual void start_tab_rename(const std::string& tab) = 0;
  virtual void close_tab(const std::string& tab) = 0;
};

struct TabMenuEntry {
  std::string label;
  std::function<void()> run;
};

// "Rename" and "Close", in that order, acting on `panel` (a DeviceTabs) while it exists.
std::vector<TabMenuEntry> device_tab_menu(QPointer<QObject> panel, DeviceTabs* tabs, std::string tab);

}  // namespace qc::device
