#pragma once
// What the settings window gives its Usage page: the usage view it makes, its one section, and
// the plan-limit groups of the catalog's Claude accounts.
#include <vector>

#include "ui/settings/settings_rows.h"
#include "ui/usage/usage_page.h"

namespace qc::catalog {
struct CatalogEntry;
}

namespace qc::ui {
namespace usage {
class UsageView;
}

struct SettingsViewServices;

usage::UsageView* make_usage_view(const SettingsViewServices& services, QObject* parent);

// The page's body: the usage view, embedded whole.
SettingsSectionData usage_page_section();

// One group per Claude entry that has reported plan limits, named as its usage source.
std::vector<usage::PlanLimitGroup> usage_plan_groups(const std::vector<catalog::CatalogEntry>& entries);

}  // namespace qc::ui
