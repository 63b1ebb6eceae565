#include "settings/settings_service.h"

#include <QCoreApplication>

#include "jobs/jobs.h"
#include "store/settings_patch.h"
#include "store/settings_path.h"
#include "store/settings_store.h"

namespace qc::settings {

SettingsService::SettingsService(jobs::Jobs& jobs, QObject* parent) : QObject(parent), jobs_(jobs) {}

Settings SettingsService::snapshot() const { return settings_store::snapshot(); }

QStringList SettingsService::update(const std::function<void(Settings&)>& change) {
  settings_store::Change done = settings_store::Writer::change(change);
  QStringList keys;
  const json::Value differences = changed_settings(done.before, done.after);
  for (const auto& [key, value] : differences.items()) keys << QString::fromStdString(key);
  if (keys.isEmpty()) return keys;
  // One lane per file keeps the writes in order; the generation drops a copy that lost a race.
  auto save = [record = std::move(done.after), generation = done.generation] {
    settings_store::Writer::save(record, generation);
  };
  // The outcome comes back to this thread only where an event loop can bring it; a program
  // without a Qt application (a plain tool, a test) saves just the same.
  if (QCoreApplication::instance())
    jobs_.run_in_lane(save_lane(), this, std::move(save), [this] { announce_save_outcome(); });
  else
    jobs_.run_in_lane(save_lane(), std::move(save));
  emit changed(keys);
  return keys;
}

void SettingsService::announce_save_outcome() {
  auto now = settings_store::last_save_error();
  const bool same = now.has_value() == shown_error_.has_value() &&
                    (!now || (now->path == shown_error_->path && now->message == shown_error_->message));
  if (same) return;
  shown_error_ = std::move(now);
  emit saveErrorChanged();
}

std::optional<settings_store::SaveError> SettingsService::last_save_error() const {
  return settings_store::last_save_error();
}

QMetaObject::Connection SettingsService::follow(const QObject* receiver, QStringList keys, FollowFn fn) {
  return settings::follow(this, &SettingsService::changed, receiver, std::move(keys), std::move(fn));
}

std::string SettingsService::save_lane() {
  const auto path = settings_path();
  return path ? path->string() : std::string("settings.json");
}

}  // namespace qc::settings
