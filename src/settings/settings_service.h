#pragma once
// The settings as a service of the application and their only writer: a change made through it
// is announced with the keys whose values it changed, and settings.json is then written on the
// jobs lane of that file, never on the calling (UI) thread. Reads go straight to the store,
// which any thread may use.
#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

#include "settings/settings_follow.h"
#include "store/settings.h"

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

  // Runs `change` on the record (on the UI thread), emits `changed` when any key changed, and
  // queues the save. Answers the changed keys. The file is written even when nothing changed,
  // as the store does. The named edits of store/settings_edits.h run inside it.
  QStringList update(const std::function<void(Settings&)>& change);

  // Runs `fn` with the changed ones of `keys` after each change that touched one of them, until
  // `receiver` goes.
  QMetaObject::Connection follow(const QObject* receiver, QStringList keys, FollowFn fn);

  // The lane the saves run in: the settings file's path.
  static std::string save_lane();

 signals:
  // The settings.json names of the top-level keys whose values changed ("theme_mode",
  // "quit_shortcut", …), in the file's order. Never empty.
  void changed(const QStringList& keys);

 private:
  jobs::Jobs& jobs_;
};

}  // namespace qc::settings
