#include "ui/settings/connections/settings_offer.h"

#include "store/settings_patch.h"
#include "store/shared_settings.h"

namespace qc::ui::connections {

std::string settings_offer_differences(const Settings& here, const Settings& offered) {
  std::string out;
  for (const SharedSettingRow& row : shared_setting_rows()) {
    bool differs = false;
    for (const std::string_view key : row.keys) differs = differs || setting_value(here, key) != setting_value(offered, key);
    if (!differs) continue;
    if (!out.empty()) out += ", ";
    out += row.label;
  }
  return out;
}

QString offer_title(const SettingsOffer& offer) {
  return QStringLiteral("Use your settings on %1?").arg(QString::fromStdString(offer.label));
}

QString offer_intro(const SettingsOffer& offer) {
  return QStringLiteral("%1 is connected. Its settings for new threads, worktrees and source control differ from "
                        "this device's: %2.")
      .arg(QString::fromStdString(offer.label), QString::fromStdString(offer.differences));
}

QString offer_detail(const SettingsOffer& offer) {
  const QString label = QString::fromStdString(offer.label);
  return QStringLiteral("Use my settings gives %1 this device's. Leave as is keeps %1's own. Either way, you can "
                        "change them later in Settings with %1 picked.")
      .arg(label);
}

SettingsOfferDialog::SettingsOfferDialog(SettingsOffer offer, std::function<void(const SettingsOffer&)> use,
                                         QObject* parent)
    : DialogContent(parent), offer_(std::move(offer)), use_(std::move(use)) {}

QList<DialogButtonView> SettingsOfferDialog::buttons() const {
  return {{QString::fromLatin1(kOfferLeave), QStringLiteral("Leave as is"), false, true},
          {QString::fromLatin1(kOfferUse), QStringLiteral("Use my settings"), true, true}};
}

void SettingsOfferDialog::pressed(const QString& id) {
  if (id == QLatin1String(kOfferUse) && use_) use_(offer_);
}

}  // namespace qc::ui::connections
