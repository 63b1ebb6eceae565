#pragma once
// The settings offer's entry point in the module pool (`SettingsOffers`): it marks the saved host
// as offered and, when this device's shared settings differ from the host's, opens the dialog in
// the window the connections feature registered. "Use my settings" sends the offer's values to
// the host only while its link is welcomed; otherwise it changes nothing and says so.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <string>

#include "ui/settings/connections/settings_offer.h"
#include "workspace/remote_connections.h"

namespace qc {
namespace settings {
class SettingsService;
class SettingsEnvironments;
}  // namespace settings
namespace modules {
class ModuleHost;
}
}  // namespace qc

namespace qc::ui::connections {

// Where the offer shows and what it acts through: the window's dialog and notifications, and
// the environments a patch goes to; all set by the window's feature.
struct OfferWindow {
  // Shows the dialog (which the window owns from then on) under its title.
  std::function<void(const QString& title, DialogContent* content)> show;
  std::function<void(const std::string& kind, const std::string& title)> toast;
  // None once the workspace is gone: nothing is sent then.
  std::function<settings::SettingsEnvironments*()> environments;
};

// "{label} isn't connected…": the answer to "Use my settings" while the link is down.
std::string offer_not_sent_text(const std::string& label);

class SettingsOfferService : public SettingsOffers {
 public:
  // `pool` is where the link's state is found.
  SettingsOfferService(settings::SettingsService* settings, const modules::ModuleHost* pool)
      : settings_(settings), pool_(pool) {}
  void set_window(OfferWindow window) { window_ = std::move(window); }
  void clear_window() { window_ = {}; }

  void offer_settings(const HostSettingsOffer& offer) override;
  // The offer's "Use my settings".
  void use(const SettingsOffer& offer) const;

 private:
  settings::SettingsService* settings_;
  const modules::ModuleHost* pool_;
  OfferWindow window_;
};

}  // namespace qc::ui::connections
