#include "ui/sidebar/options_menu.h"

#include <iterator>
#include <string_view>

#include "ui/sidebar/sidebar_model.h"

namespace qc::sidebar {

namespace {
struct OptionItem {
  const char* type;
  const char* label;
  int setting;  // 0 project order, 1 thread order
  int value;
};
const OptionItem kOptions[] = {
    {"label", "Sort projects", -1, 0},
    {"check", "Last user message", 0, int(ProjectOrder::LastMessage)},
    {"check", "Created at", 0, int(ProjectOrder::Added)},
    {"check", "Manual", 0, int(ProjectOrder::Manual)},
    {"separator", "", -1, 0},
    {"label", "Sort threads", -1, 0},
    {"check", "Last user message", 1, int(ThreadOrder::LastMessage)},
    {"check", "Created at", 1, int(ThreadOrder::Created)},
    {"separator", "", -1, 0},
    {"label", "Visible threads", -1, 0},
    {"stepper", "", -1, 0},
};
}  // namespace

OptionsMenu::OptionsMenu(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

QList<OptionEntry> OptionsMenu::optionsMenu() const {
  QList<OptionEntry> out;
  const auto order = sidebar_.services_.sidebar_order();
  for (const OptionItem& o : kOptions) {
    const std::string_view type = o.type;
    OptionEntry e;
    e.label = QString::fromLatin1(o.label);
    e.caption = type == "label";
    e.choice = type == "check";
    e.separator = type == "separator";
    e.stepper = type == "stepper";
    e.height = e.separator ? 9 : e.stepper ? 32 : 28;
    if (o.setting == 0) e.checked = int(order.project_order) == o.value;
    if (o.setting == 1) e.checked = int(order.thread_order) == o.value;
    if (e.stepper) e.value = QString::number(order.visible_threads);
    out.push_back(std::move(e));
  }
  return out;
}

void OptionsMenu::chooseOption(int index) {
  if (index < 0 || index >= int(std::size(kOptions))) return;
  const OptionItem& o = kOptions[index];
  const SidebarServices& services = sidebar_.services_;
  if (o.setting == 0 && services.set_project_order) services.set_project_order(ProjectOrder(o.value));
  if (o.setting == 1 && services.set_thread_order) services.set_thread_order(ThreadOrder(o.value));
  sidebar_.changed_state();
}

void OptionsMenu::stepVisibleThreads(int step) {
  if (sidebar_.services_.step_visible_threads) sidebar_.services_.step_visible_threads(step);
  sidebar_.changed_state();
}

}  // namespace qc::sidebar
