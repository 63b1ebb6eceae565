#include "ui/settings/connections/connections_settings_page.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "modules/module_host.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "ui/settings/connections/local_addresses.h"
#include "workspace/remote_connections.h"

namespace qc::ui::connections {

namespace {

const QString kMachineCard = QStringLiteral("connections-environment");
const QString kEnvironmentsCard = QStringLiteral("remote-environments");

void to_clipboard(const QString& text) {
  if (QClipboard* board = QGuiApplication::clipboard()) board->setText(text);
}

}  // namespace

SettingsPageEntry connections_page_entry() {
  SettingsPageEntry page;
  page.id = "connections";
  page.title = "Connections";
  page.icon = "icons/link-2.svg";
  page.place = 80;
  page.content_width = 1024;
  page.search = {
      {.id = kMachineCard.toStdString(), .title = "This machine",
       .keywords = "connections server remote access pairing code key port allow network", .order = 730},
      {.id = kEnvironmentsCard.toStdString(), .title = "Environments",
       .keywords = "add pair backend host code devices remote connect", .order = 740},
  };
  page.commands = {{.label = "Allow remote connections", .section = "Connections", .order = 270}};
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<SettingsPage> {
    return std::make_unique<ConnectionsSettingsPage>(&pool);
  };
  return page;
}

ConnectionsSettingsPage::ConnectionsSettingsPage(const modules::ModuleHost* pool, std::function<void(const QString&)> copy)
    : pool_(pool), copy_(copy ? std::move(copy) : std::function<void(const QString&)>(to_clipboard)) {}

void ConnectionsSettingsPage::attach(PageHost& host) {
  ConnectionsPageServices services;
  services.settings = pool_ ? pool_->find<settings::SettingsService>() : nullptr;
  services.status = [pool = pool_]() -> ConnectionsStatus* { return pool ? pool->find<ConnectionsStatus>() : nullptr; };
  services.jobs = host.jobs();
  // The host is the window that owns this page: it outlives the model.
  services.toast = [&host](const std::string& kind, const std::string& title) { host.toast(kind, title); };
  services.copy = copy_;
  services.set_remote_server = [&host, settings = services.settings](bool on) {
    if (settings::SettingsEngine* engine = host.engine())
      engine->set_switch("remote_server", on);
    else if (settings)
      settings->update([on](Settings& s) { s.remote_server = on; });
  };
  services.addresses = local_ipv4_addresses;
  model_ = new ConnectionsPage(std::move(services), host.context());
}

std::vector<SettingsSectionData> ConnectionsSettingsPage::sections(PageHost&) {
  std::vector<SettingsSectionData> out(2);
  out[0].id = kMachineCard;
  out[0].kind = QStringLiteral("bare");
  out[0].content = kMachineCard;
  out[1].id = kEnvironmentsCard;
  out[1].kind = QStringLiteral("bare");
  out[1].content = kEnvironmentsCard;
  return out;
}

void ConnectionsSettingsPage::shown(PageHost& host) {
  if (model_ && host.window_open()) model_->shown();
}

QObject* ConnectionsSettingsPage::view_model(const QString& content) {
  return content == kMachineCard || content == kEnvironmentsCard ? model_ : nullptr;
}

QString ConnectionsSettingsPage::view_component(const QString& content) const {
  if (content == kMachineCard) return QStringLiteral("qrc:/qt/qml/Quorline/Connections/MachineCard.qml");
  if (content == kEnvironmentsCard) return QStringLiteral("qrc:/qt/qml/Quorline/Connections/EnvironmentsCard.qml");
  return {};
}

}  // namespace qc::ui::connections
