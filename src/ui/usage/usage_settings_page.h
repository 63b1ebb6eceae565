#pragma once
// The Usage page of the settings window: its one section is the usage view, embedded whole,
// which collects each time the page is shown in the open window (its sources and plan limits
// from the catalog and the settings).
#include <vector>

#include "ui/settings/widgets/settings_page.h"
#include "ui/usage/usage_page.h"

namespace qc::catalog {
class Catalog;
struct CatalogEntry;
}  // namespace qc::catalog

namespace qc::ui::usage {

class UsageView;

// One group per Claude entry that has reported plan limits, named as its usage source.
std::vector<PlanLimitGroup> usage_plan_groups(const std::vector<catalog::CatalogEntry>& entries);

class UsageSettingsPage : public SettingsPage {
 public:
  // `catalog` names the sources and their plan limits; none: no provider's.
  explicit UsageSettingsPage(catalog::Catalog* catalog) : catalog_(catalog) {}
  // The view is made with the window, over its jobs.
  void attach(PageHost& host) override;
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  void shown(PageHost& host) override;
  QObject* view_model(const QString& content) override;
  QString view_component(const QString& content) const override;
  UsageView& view() { return *view_; }

 private:
  catalog::Catalog* catalog_;
  UsageView* view_ = nullptr;  // the window's child
};

}  // namespace qc::ui::usage
