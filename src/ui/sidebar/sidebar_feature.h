#pragma once
// The sidebar as a feature of the window: its column, its key, the rows' menus and the custom
// snooze dialog they open, renaming in a row, and its requests of the other features (project
// removal and settings, new threads), the keyboard's order of the threads and its number hints.

#include <QtCore/QPointF>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/snooze_dialog.h"
#include "ui/workspace/feature_host.h"

namespace qc::sidebar {

class SidebarFeature : public ui::Feature {
 public:
  explicit SidebarFeature(SidebarServices services = SidebarServices::defaults());
  ~SidebarFeature() override;
  void attach(ui::FeatureHost& host) override;
  // The sidebar's model, once the feature is attached.
  SidebarModel* model() const { return model_.get(); }
  // The custom snooze dialog, open or not.
  SnoozeDialog& snooze_dialog() { return *snooze_; }

  // A right click on a row at a window position: its menu in the frame's menu slot (`selection`:
  // the selected threads' keys, in selection order).
  void open_row_menu(std::uint64_t thread, const std::vector<std::uint64_t>& selection, bool grouped, QPointF at);
  // The menu a right click on the thread's row opens.
  Menu row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const;
  // Runs a row menu's choice: the list's own commands here, the threads' through the frame.
  void run_row_command(const MenuAction& action);

 private:
  SidebarServices services_;
  ui::FeatureHost* host_ = nullptr;
  std::unique_ptr<SidebarModel> model_;
  std::unique_ptr<SnoozeDialog> snooze_;
};

}  // namespace qc::sidebar
