#pragma once
// The settings as a service of the application and their only writer: a change made through it
// is announced with the keys whose values it changed, and settings.json is then written on the
// jobs lane of that file, never on the calling (UI) thread. Reads go straight to the store,
// which any thread may use.
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "settings/settings_follow.h"
#include "store/settings.h"
#include "store/settings_store.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::settings {

class SettingsService : public QObject {
  Q_OBJECT
 public:
  // Saves through `jobs`, which must outlive the service.
  explicit SettingsService(jobs::Jobs& jobs, QObject* parent = nullptr);

  // The whole record (a copy).
  Settings snapshot() const;

  // Runs `change` on the record (on the UI thread) and, when any key changed, emits `changed`
  // and queues the save. Answers the changed keys; a change that changed nothing writes nothing.
  // The named edits of store/settings_edits.h run inside it.
  QStringList update(const std::function<void(Settings&)>& change);

  // Runs `fn` with the changed ones of `keys` after each change that touched one of them, until
  // `receiver` goes.
  QMetaObject::Connection follow(const QObject* receiver, QStringList keys, FollowFn fn);

  // The last failed save of settings.json; cleared by the next save that succeeds. The record
  // keeps the change in memory meanwhile.
  std::optional<settings_store::SaveError> last_save_error() const;

  // The lane the saves run in: the settings file's path.
  static std::string save_lane();

 signals:
  // The settings.json names of the top-level keys whose values changed ("theme_mode",
  // "quit_shortcut", …), in the file's order. Never empty.
  void changed(const QStringList& keys);
  // A save finished and last_save_error() is not what it was before it.
  void saveErrorChanged();

 private:
  void announce_save_outcome();

  jobs::Jobs& jobs_;
  std::optional<settings_store::SaveError> shown_error_;  // as last announced
};

}  // namespace qc::settings
