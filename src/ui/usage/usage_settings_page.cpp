#include "ui/usage/usage_settings_page.h"

#include "catalog/catalog.h"
#include "catalog/usage_plan_cards.h"
#include "store/settings_store.h"
#include "ui/usage/usage_view.h"
#include "usage/usage_sources.h"

namespace qc::ui::usage {

std::vector<PlanLimitGroup> usage_plan_groups(const std::vector<catalog::CatalogEntry>& entries) {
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
  std::vector<PlanLimitGroup> groups;
  for (auto& card : catalog::usage_plan_cards(accounts))
    groups.push_back({std::move(card.label), std::move(card.plan), std::move(card.rows)});
  return groups;
}

void UsageSettingsPage::attach(PageHost& host) {
  UsageViewServices services;
  services.jobs = host.jobs();
  view_ = new UsageView(std::move(services), host.context());
}

std::vector<SettingsSectionData> UsageSettingsPage::sections(PageHost&) {
  SettingsSectionData body;
  body.id = QStringLiteral("usage");
  body.kind = QStringLiteral("bare");
  body.content = QStringLiteral("usage-page");
  return {std::move(body)};
}

void UsageSettingsPage::shown(PageHost& host) {
  // A closed window collects nothing: opening on the page shows it again.
  if (!view_ || !host.window_open()) return;
  static const std::vector<catalog::CatalogEntry> kNone;
  const auto& entries = catalog_ ? catalog_->entries() : kNone;
  view_->load(::qc::usage::usage_sources_from_catalog(entries, settings_store::usage_hubs_with_keys()));
  view_->set_limits(usage_plan_groups(entries));
}

QObject* UsageSettingsPage::view_model(const QString& content) {
  return content == QStringLiteral("usage-page") ? view_ : nullptr;
}

QString UsageSettingsPage::view_component(const QString& content) const {
  return content == QStringLiteral("usage-page") ? QStringLiteral("qrc:/qt/qml/Quorline/Usage/UsagePage.qml") : QString();
}

}  // namespace qc::ui::usage
