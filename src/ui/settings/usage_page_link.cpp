#include "ui/settings/usage_page_link.h"

#include <QtQml/QQmlExtensionPlugin>

#include "catalog/catalog.h"
#include "catalog/usage_plan_cards.h"
#include "store/settings_store.h"
#include "ui/settings/settings_view.h"
#include "ui/usage/hub_settings.h"
#include "ui/usage/usage_view.h"
#include "usage/usage_sources.h"

// The page's QML comes with the settings window.
Q_IMPORT_QML_PLUGIN(Quorline_UsagePlugin)

namespace qc::ui {

usage::UsageView* make_usage_view(const SettingsViewServices& services, QObject* parent) {
  usage::UsageViewServices s;
  s.jobs = services.jobs;
  return new usage::UsageView(std::move(s), parent);
}

SettingsSectionData usage_page_section() {
  SettingsSectionData body;
  body.id = QStringLiteral("usage");
  body.kind = QStringLiteral("bare");
  body.content = QStringLiteral("usage-page");
  return body;
}

std::vector<usage::PlanLimitGroup> usage_plan_groups(const std::vector<catalog::CatalogEntry>& entries) {
  std::vector<std::pair<std::string, json::Value>> accounts;
  // Named as their usage sources are, so that a card and the source list agree.
  const auto sources = ::qc::usage::usage_sources_from_catalog(entries, {});
  std::size_t claude = 0;
  for (const auto& e : entries) {
    if (e.instance.kind != Provider::Claude) continue;
    const std::string name = claude < sources.claude.size() ? sources.claude[claude].name : "Claude Rido";
    ++claude;
    if (e.usage) accounts.emplace_back(name, *e.usage);
  }
  std::vector<usage::PlanLimitGroup> groups;
  for (auto& card : catalog::usage_plan_cards(accounts))
    groups.push_back({std::move(card.label), std::move(card.plan), std::move(card.rows)});
  return groups;
}

QObject* SettingsView::usage_view_object() const { return usage_view_; }
QObject* SettingsView::hub_settings_object() const { return hub_settings_; }

void SettingsView::show_usage_page() {
  static const std::vector<catalog::CatalogEntry> kNone;
  const auto& entries = services_.catalog ? services_.catalog->entries() : kNone;
  usage_view_->load(::qc::usage::usage_sources_from_catalog(entries, settings_store::usage_hubs_with_keys()));
  usage_view_->set_limits(usage_plan_groups(entries));
}

}  // namespace qc::ui
