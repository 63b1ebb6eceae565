#include "settings/settings_follow.h"

#include <QtGlobal>
#include <algorithm>

#include "store/settings.h"

namespace qc::settings {

QStringList followed_keys(const QStringList& changed, const QStringList& followed) {
  QStringList touched;
  for (const QString& key : changed)
    if (followed.contains(key)) touched << key;
  return touched;
}

QStringList known_keys(QStringList keys) {
  const auto all = settings_keys();
  for (const QString& key : keys) {
    const std::string name = key.toStdString();
    // A misspelt key would never be heard of: say so where the follower is made.
    if (std::find(all.begin(), all.end(), name) == all.end()) qWarning("not a settings key: %s", name.c_str());
  }
  return keys;
}

}  // namespace qc::settings
