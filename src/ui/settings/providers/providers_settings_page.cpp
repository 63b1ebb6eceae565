#include "ui/settings/providers/providers_settings_page.h"

#include <chrono>

#include "settings/settings_engine.h"
#include "store/settings.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::providers {

QString refresh_label(const std::vector<catalog::CatalogEntry>& entries, std::int64_t now_ms) {
  std::optional<std::int64_t> last;
  for (const catalog::CatalogEntry& e : entries) {
    if (e.probing) return QStringLiteral("Refreshing providers");
    if (e.probed_at && (!last || *e.probed_at > *last)) last = e.probed_at;
  }
  if (!last) return QStringLiteral("Check now");
  return QStringLiteral("Checked ") + ui::relative_age((now_ms - *last) / 1000);
}

void ProvidersSettingsPage::attach(ui::PageHost& host) {
  if (services_.catalog)
    QObject::connect(services_.catalog, &catalog::Catalog::changed, host.context(), [&host] { host.render_navigation(); });
}

QString ProvidersSettingsPage::badge(const ui::PageHost&) const {
  return services_.catalog ? update_badge(settings_update_count(services_.catalog->entries())) : QString();
}

void ProvidersSettingsPage::defaults_restored(ui::PageHost&) {
  if (services_.catalog) services_.catalog->probe_all_providers();
}

ProvidersPage& ProvidersSettingsPage::model(ui::PageHost& host) {
  if (!model_) {
    ProvidersServices services = services_;
    if (!services.jobs) services.jobs = host.jobs();
    // The host is the window that owns this page: it outlives the model.
    if (!services.toast)
      services.toast = [&host](const std::string& kind, const std::string& title) { host.toast(kind, title); };
    model_ = std::make_unique<ProvidersPage>(std::move(services));
  }
  return *model_;
}

std::vector<ui::SettingsSectionData> ProvidersSettingsPage::sections(ui::PageHost& host) {
  ProvidersPage& page = model(host);
  page.refresh();
  ui::SettingsSectionData card;
  card.id = QStringLiteral("providers");
  card.title = QStringLiteral("Providers");
  card.kind = QStringLiteral("plain");
  card.content = QStringLiteral("providers");
  std::vector<catalog::CatalogEntry> entries;
  if (services_.catalog) entries = services_.catalog->entries();
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  const QString label = refresh_label(entries, now);
  ui::RowPart refresh = ui::button_part(QStringLiteral("refresh-providers"), label, QStringLiteral("icons/refresh-cw.svg"),
                                        label == QStringLiteral("Refreshing providers"));
  refresh.tooltip = QStringLiteral("Refresh provider status");
  ui::RowPart add = ui::button_part(QStringLiteral("add-provider-header"), {}, QStringLiteral("icons/plus.svg"));
  add.tooltip = QStringLiteral("Add provider");
  card.action = {refresh, add};

  ui::SettingsSectionData advanced;
  advanced.title = QStringLiteral("Advanced");
  ui::SettingRowData health;
  health.id = QStringLiteral("provider-health-check-interval");
  health.label = QStringLiteral("Health check interval");
  health.description = QStringLiteral("Refresh provider status, versions, and models in the background. Set to 0 to disable.");
  const Settings& shown = host.shown_settings();
  health.parts.push_back(ui::stepper_part(QStringLiteral("health-interval"), std::int64_t(shown.health_check_secs), 30, 0,
                                          86400, QStringLiteral("seconds")));
  health.resettable = settings::SettingsEngine::reset_offered(shown, "provider-health-check-interval");
  advanced.rows.push_back(std::move(health));

  std::vector<ui::SettingsSectionData> out;
  out.push_back(std::move(card));
  out.push_back(std::move(advanced));
  return out;
}

void ProvidersSettingsPage::shown(ui::PageHost& host) { model(host).refresh(); }

bool ProvidersSettingsPage::handle(const ui::PageEvent& event, ui::PageHost& host) {
  using Kind = ui::PageEvent::Kind;
  if (event.kind == Kind::Press && event.part == QStringLiteral("refresh-providers")) {
    model(host).refreshAll();
    return true;
  }
  if (event.kind == Kind::Press && event.part == QStringLiteral("add-provider-header")) {
    model(host).openWizard();
    return true;
  }
  if (event.kind == Kind::Step && event.row == QStringLiteral("provider-health-check-interval")) {
    if (settings::SettingsEngine* engine = host.engine())
      engine->set_number("health_check_secs", std::uint64_t(std::clamp<long long>(event.value, 0, 86400)));
    return true;
  }
  return false;
}

QObject* ProvidersSettingsPage::view_model(const QString& content) {
  return content == QStringLiteral("providers") ? model_.get() : nullptr;
}

}  // namespace qc::providers
