#pragma once
// The Connections page's view model: this machine's link server (the switch, status, port, key,
// pairing code and connected devices) and the saved remote environments with the form that adds
// one. It reads the stored link settings, the link's live state and this machine's addresses
// afresh whenever one of them changes; every change of the link settings goes through the
// settings service, whose change notice brings the link in line. `hostname -I` runs on a job when
// the page is shown and when the port changes, never while the page is drawn.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/settings/connections/connection_rules.h"

namespace qc {
class ConnectionsStatus;
namespace jobs {
class Jobs;
}
namespace settings {
class SettingsService;
}
}  // namespace qc

namespace qc::ui::connections {

inline constexpr const char* kNamePlaceholder = "Name (optional), such as Studio desktop";
inline constexpr const char* kPairingPlaceholder = "Pairing code, or 192.168.2.10";
inline constexpr const char* kKeyPlaceholder = "Key (not needed with a pairing code)";
inline constexpr const char* kPortPlaceholder = "47823";

struct ConnectionsPageServices {
  settings::SettingsService* settings = nullptr;
  // The link's live state; none until the remote workspace is there (an empty snapshot then).
  std::function<ConnectionsStatus*()> status;
  jobs::Jobs* jobs = nullptr;
  // A window notification ("success", "error").
  std::function<void(const std::string& kind, const std::string& title)> toast;
  std::function<void(const QString& text)> copy;
  // "Allow remote connections" goes the settings window's way for one setting; none: straight
  // through the settings service.
  std::function<void(bool on)> set_remote_server;
  // This machine's IPv4 addresses, run on a job.
  std::function<std::vector<std::string>()> addresses;
};

class ConnectionsPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the Connections page")
  Q_PROPERTY(bool servingAllowed READ serving_allowed NOTIFY changed)
  Q_PROPERTY(QString statusText READ status_text NOTIFY changed)
  Q_PROPERTY(int statusLed READ status_led NOTIFY changed)
  Q_PROPERTY(bool statusPulse READ status_pulse NOTIFY changed)
  Q_PROPERTY(QString portText READ port_text NOTIFY portSeeded)
  Q_PROPERTY(QString keyText READ key_text NOTIFY changed)
  Q_PROPERTY(bool keyShown READ key_shown NOTIFY changed)
  Q_PROPERTY(bool hasPairingCode READ has_pairing_code NOTIFY changed)
  // Each {id (text), description}.
  Q_PROPERTY(QVariantList clients READ clients NOTIFY changed)
  // Each {id, label, description, led, pulse, enabled}.
  Q_PROPERTY(QVariantList environments READ environments NOTIFY changed)
  Q_PROPERTY(bool formOpen READ form_open NOTIFY changed)
  Q_PROPERTY(QString nameText READ name_text WRITE set_name_text NOTIFY inputsChanged)
  Q_PROPERTY(QString pairingText READ pairing_text WRITE set_pairing_text NOTIFY inputsChanged)
  Q_PROPERTY(QString keyInputText READ key_input_text WRITE set_key_input_text NOTIFY inputsChanged)
  Q_PROPERTY(QString namePlaceholder READ name_placeholder CONSTANT)
  Q_PROPERTY(QString pairingPlaceholder READ pairing_placeholder CONSTANT)
  Q_PROPERTY(QString keyPlaceholder READ key_placeholder CONSTANT)
  Q_PROPERTY(QString portPlaceholder READ port_placeholder CONSTANT)

 public:
  explicit ConnectionsPage(ConnectionsPageServices services, QObject* parent = nullptr);

  // The page became the one shown: the port field shows the stored port, the addresses are read.
  void shown();
  // Reads the settings and the link's state again.
  void refresh();
  const ConnectionsView& view() const { return view_; }

  bool serving_allowed() const { return view_.serving_allowed; }
  QString status_text() const { return QString::fromStdString(view_.status.text); }
  int status_led() const { return int(view_.status.led); }
  bool status_pulse() const { return view_.status.pulse; }
  QString port_text() const { return port_text_; }
  QString key_text() const { return QString::fromStdString(view_.key_text); }
  bool key_shown() const { return show_key_; }
  bool has_pairing_code() const { return view_.pairing_code.has_value(); }
  QVariantList clients() const;
  QVariantList environments() const;
  bool form_open() const { return adding_environment_; }
  QString name_text() const { return name_; }
  QString pairing_text() const { return pairing_; }
  QString key_input_text() const { return key_; }
  void set_name_text(const QString& text);
  void set_pairing_text(const QString& text);
  void set_key_input_text(const QString& text);
  static QString name_placeholder() { return QString::fromUtf8(kNamePlaceholder); }
  static QString pairing_placeholder() { return QString::fromUtf8(kPairingPlaceholder); }
  static QString key_placeholder() { return QString::fromUtf8(kKeyPlaceholder); }
  static QString port_placeholder() { return QString::fromUtf8(kPortPlaceholder); }

  // ---- the controls ----
  Q_INVOKABLE void toggleServer();
  // Enter or focus lost in the port field. A port that cannot be read is refused with a message
  // and the field shows the stored port again; only an empty field means the default.
  Q_INVOKABLE void commitPort(const QString& text);
  Q_INVOKABLE void toggleKeyShown();
  Q_INVOKABLE void copyKey();
  Q_INVOKABLE void makeNewKey();
  Q_INVOKABLE void copyPairingCode();
  Q_INVOKABLE void disconnectClient(const QString& id);
  Q_INVOKABLE void openForm();
  Q_INVOKABLE void cancelForm();
  Q_INVOKABLE void connectEnvironment();
  Q_INVOKABLE void toggleEnvironment(const QString& id);
  Q_INVOKABLE void removeEnvironment(const QString& id);

 signals:
  void changed();
  void inputsChanged();
  // The port field shows `portText` again (also when it is the same text).
  void portSeeded();
  // The form opened: the pairing field takes the keys on the next frame.
  void pairingFocusRequested();

 private:
  void read_addresses();
  void follow_status();
  void toast(const char* kind, const std::string& title) const;

  ConnectionsPageServices services_;
  ConnectionsView view_;
  std::vector<std::string> ipv4_;
  bool addresses_pending_ = false;
  bool addresses_again_ = false;
  bool following_status_ = false;
  bool show_key_ = false;
  bool adding_environment_ = false;
  QString port_text_ = QString::fromUtf8(kPortPlaceholder);
  QString name_;
  QString pairing_;
  QString key_;
};

}  // namespace qc::ui::connections
