#pragma once
// The offer of this device's shared settings to a host whose own differ, made once per saved
// host when its settings first arrive: which rows differ, the dialog's texts and buttons, and
// what "Use my settings" sends (the 27 shared keys, nothing else).
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <string>

#include "json/json.h"
#include "store/settings.h"
#include "ui/workspace/frame_dialog.h"

namespace qc::ui::connections {

// The labels of the shared rows with a key whose value here differs from the offered one, in
// row order, each once, joined with ", "; empty when none differs.
std::string settings_offer_differences(const Settings& here, const Settings& offered);

struct SettingsOffer {
  std::string environment_id;
  json::Value values;  // this device's values of the shared keys, taken when the dialog opens
  std::string label;
  std::string differences;
};

inline constexpr const char* kOfferUse = "offer-settings-use";
inline constexpr const char* kOfferLeave = "offer-settings-leave";

// The dialog's texts.
QString offer_title(const SettingsOffer& offer);
QString offer_intro(const SettingsOffer& offer);
QString offer_detail(const SettingsOffer& offer);

// The dialog's content: its two paragraphs, then "Leave as is" and "Use my settings". A button
// closes the dialog first; "Use my settings" then runs `use` with the offer.
class SettingsOfferDialog : public DialogContent {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the settings offer")
  Q_PROPERTY(QString intro READ intro CONSTANT)
  Q_PROPERTY(QString detail READ detail CONSTANT)

 public:
  SettingsOfferDialog(SettingsOffer offer, std::function<void(const SettingsOffer&)> use, QObject* parent = nullptr);
  QList<DialogButtonView> buttons() const override;
  QString intro() const { return offer_intro(offer_); }
  QString detail() const { return offer_detail(offer_); }
  const SettingsOffer& offer() const { return offer_; }

 protected:
  void pressed(const QString& id) override;

 private:
  SettingsOffer offer_;
  std::function<void(const SettingsOffer&)> use_;
};

}  // namespace qc::ui::connections
