#include "ui/usage/hub_settings.h"

#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "store/settings_store.h"
#include "text/white_space.h"

namespace qc::ui::usage {

namespace {

std::string trimmed(const QString& text) { return std::string(text::trim(text.toStdString())); }

}  // namespace

HubSettings::HubSettings(settings::SettingsService* settings, QObject* parent) : QObject(parent), settings_(settings) {
  // A hub added or removed elsewhere shows up at once.
  if (settings_) settings_->follow(this, {QStringLiteral("usage_hubs")}, [this](const QStringList&) { emit changed(); });
}

QList<HubRowView> HubSettings::hubs() const {
  QList<HubRowView> rows;
  for (const UsageHub& hub : settings_store::usage_hubs()) {
    const std::string kind = hub.kind.empty() || hub.kind == "cliproxy" ? "CLI Proxy" : hub.kind;
    rows.push_back({QString::fromStdString(hub.name), QString::fromStdString(kind + " · " + hub.url)});
  }
  return rows;
}

bool HubSettings::no_hubs_note() const { return !editing_ && settings_store::usage_hubs().empty(); }

void HubSettings::setName(const QString& text) { name_ = text; }
void HubSettings::setUrl(const QString& text) { url_ = text; }
void HubSettings::setKey(const QString& text) { key_ = text; }

void HubSettings::clear() {
  name_.clear();
  url_.clear();
  key_.clear();
  editing_ = true;
  error_.clear();
  emit inputsChanged();
  emit changed();
  emit focusNameRequested();
}

void HubSettings::cancel() {
  editing_ = false;
  error_.clear();
  emit changed();
}

void HubSettings::save() {
  const std::string url = trimmed(url_);
  if (url.empty()) {
    error_ = QStringLiteral("The hub needs a URL.");
    emit changed();
    return;
  }
  std::string name = trimmed(name_);
  if (name.empty()) name = kNamePlaceholder;
  const std::string key = trimmed(key_);
  if (settings_)
    settings_->update([&](Settings& s) { settings_store::add_usage_hub(s, name, url, key); });
  editing_ = false;
  error_.clear();
  emit changed();
}

void HubSettings::remove(int index) {
  if (index < 0) return;
  if (settings_) settings_->update([index](Settings& s) { settings_store::remove_usage_hub(s, std::size_t(index)); });
  emit changed();
}

}  // namespace qc::ui::usage
