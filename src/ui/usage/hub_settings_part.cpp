#include "ui/usage/hub_settings_part.h"

#include "ui/usage/hub_settings.h"

namespace qc::ui::usage {

HubSettingsPart::HubSettingsPart(settings::SettingsService* settings)
    : hubs_(std::make_unique<HubSettings>(settings)) {}

HubSettingsPart::~HubSettingsPart() = default;

std::vector<SettingsSectionData> HubSettingsPart::sections(PageHost&) {
  SettingsSectionData hubs;
  hubs.id = QStringLiteral("usage-providers");
  hubs.kind = QStringLiteral("bare");
  hubs.content = QStringLiteral("usage-providers");
  return {std::move(hubs)};
}

QObject* HubSettingsPart::view_model(const QString& content) {
  return content == QStringLiteral("usage-providers") ? hubs_.get() : nullptr;
}

QString HubSettingsPart::view_component(const QString& content) const {
  return content == QStringLiteral("usage-providers") ? QStringLiteral("qrc:/qt/qml/Quorline/Usage/HubSettingsView.qml") : QString();
}

}  // namespace qc::ui::usage
