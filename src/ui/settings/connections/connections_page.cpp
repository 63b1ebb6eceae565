#include "ui/settings/connections/connections_page.h"

#include <QtCore/QPointer>

#include "jobs/jobs.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "store/settings_store.h"
#include "workspace/remote_connections.h"

namespace qc::ui::connections {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ConnectionsPage::ConnectionsPage(ConnectionsPageServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  if (services_.settings)
    services_.settings->follow(this, {QStringLiteral("remote_server"), QStringLiteral("remote_port"),
                                      QStringLiteral("remote_key"), QStringLiteral("remotes")},
                               [this](const QStringList&) { refresh(); });
  follow_status();
  refresh();
}

void ConnectionsPage::follow_status() {
  if (following_status_ || !services_.status) return;
  if (ConnectionsStatus* status = services_.status()) {
    status->follow(this, [this] { refresh(); });
    following_status_ = true;
  }
}

void ConnectionsPage::refresh() {
  follow_status();
  ConnectionsStatus* status = services_.status ? services_.status() : nullptr;
  // Without the link's side the page shows an empty snapshot: not serving, no devices.
  const ConnectionsSnapshot snapshot = status ? status->connections_snapshot() : ConnectionsSnapshot{};
  ConnectionsView next = connections_view(settings_store::remote_settings(), snapshot, ipv4_, show_key_);
  if (next == view_) return;
  view_ = std::move(next);
  emit changed();
}

void ConnectionsPage::shown() {
  port_text_ = QString::number(settings_store::remote_settings().remote_port);
  emit portSeeded();
  read_addresses();
  refresh();
}

void ConnectionsPage::read_addresses() {
  if (!services_.jobs || !services_.addresses) return;
  // One run at a time; a request meanwhile runs once more after it, so the newest answer wins.
  if (addresses_pending_) {
    addresses_again_ = true;
    return;
  }
  addresses_pending_ = true;
  services_.jobs->run_long("hostname", this, services_.addresses, [this](std::vector<std::string> found) {
    addresses_pending_ = false;
    ipv4_ = std::move(found);
    refresh();
    if (addresses_again_) {
      addresses_again_ = false;
      read_addresses();
    }
  });
}

void ConnectionsPage::toast(const char* kind, const std::string& title) const {
  if (services_.toast) services_.toast(kind, title);
}

QVariantList ConnectionsPage::clients() const {
  QVariantList out;
  for (const ClientLine& c : view_.clients)
    out.append(QVariantMap{{QStringLiteral("id"), QString::number(c.id)}, {QStringLiteral("description"), qs(c.description)}});
  return out;
}

QVariantList ConnectionsPage::environments() const {
  QVariantList out;
  for (const EnvironmentLine& e : view_.environments)
    out.append(QVariantMap{{QStringLiteral("id"), qs(e.id)},
                           {QStringLiteral("label"), qs(e.label)},
                           {QStringLiteral("description"), qs(e.description)},
                           {QStringLiteral("led"), int(e.status.led)},
                           {QStringLiteral("pulse"), e.status.pulse},
                           {QStringLiteral("enabled"), e.enabled}});
  return out;
}

void ConnectionsPage::set_name_text(const QString& text) {
  if (text == name_) return;
  name_ = text;
  emit inputsChanged();
}

void ConnectionsPage::set_pairing_text(const QString& text) {
  if (text == pairing_) return;
  pairing_ = text;
  emit inputsChanged();
}

void ConnectionsPage::set_key_input_text(const QString& text) {
  if (text == key_) return;
  key_ = text;
  emit inputsChanged();
}

// ---- the controls ----

void ConnectionsPage::toggleServer() {
  const bool on = !view_.serving_allowed;
  if (services_.set_remote_server)
    services_.set_remote_server(on);
  else if (services_.settings)
    services_.settings->update([on](Settings& s) { s.remote_server = on; });
  refresh();
}

void ConnectionsPage::commitPort(const QString& text) {
  const std::optional<std::uint16_t> port = settings::read_link_port(text.toStdString());
  if (!port) {
    toast("error", settings::kLinkPortError);
    port_text_ = QString::number(settings_store::remote_settings().remote_port);
    emit portSeeded();
    return;
  }
  // The field keeps the text as typed.
  port_text_ = text;
  if (!settings_store::remote_port_differs(*port) || !services_.settings) return;
  services_.settings->update([p = *port](Settings& s) { s.remote_port = p; });
  read_addresses();
  refresh();
}

void ConnectionsPage::toggleKeyShown() {
  show_key_ = !show_key_;
  refresh();
}

void ConnectionsPage::copyKey() {
  if (services_.copy) services_.copy(qs(settings_store::remote_settings().remote_key));
}

void ConnectionsPage::makeNewKey() {
  if (!services_.settings) return;
  services_.settings->update([](Settings& s) { settings_store::regenerate_remote_key(s); });
  refresh();
}

void ConnectionsPage::copyPairingCode() {
  // The code of this drawing: a key made since is in the next one.
  if (!view_.pairing_code) return;
  if (services_.copy) services_.copy(qs(*view_.pairing_code));
  toast("success", "Pairing code copied.");
}

void ConnectionsPage::disconnectClient(const QString& id) {
  bool ok = false;
  const std::uint64_t client = id.toULongLong(&ok);
  ConnectionsStatus* status = services_.status ? services_.status() : nullptr;
  if (!ok || !status) return;
  status->disconnect_client(client);
  refresh();
}

void ConnectionsPage::openForm() {
  if (adding_environment_) return;
  adding_environment_ = true;
  emit changed();
  emit pairingFocusRequested();
}

void ConnectionsPage::cancelForm() {
  // What was typed stays for the next opening.
  if (!adding_environment_) return;
  adding_environment_ = false;
  emit changed();
}

void ConnectionsPage::connectEnvironment() {
  std::optional<RemoteHost> host = environment_to_add(pairing_.toStdString(), name_.toStdString(), key_.toStdString(),
                                                      settings_store::remote_host_ids());
  if (!host) {
    toast("error", kAddEnvironmentError);
    return;
  }
  if (services_.settings)
    services_.settings->update([&host](Settings& s) {
      settings_store::add_remote(s, host->id, host->name, host->address, host->key);
    });
  name_.clear();
  pairing_.clear();
  key_.clear();
  adding_environment_ = false;
  emit inputsChanged();
  emit changed();
  refresh();
}

void ConnectionsPage::toggleEnvironment(const QString& id) {
  if (!services_.settings) return;
  const std::string host = id.toStdString();
  bool shown_on = false;
  for (const EnvironmentLine& e : view_.environments)
    if (e.id == host) shown_on = e.enabled;
  services_.settings->update([&](Settings& s) { settings_store::set_remote_enabled(s, host, !shown_on); });
  refresh();
}

void ConnectionsPage::removeEnvironment(const QString& id) {
  if (!services_.settings) return;
  const std::string host = id.toStdString();
  services_.settings->update([&](Settings& s) { settings_store::remove_remote(s, host); });
  refresh();
}

}  // namespace qc::ui::connections
