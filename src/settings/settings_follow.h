#pragma once
// Following settings: a follower names the keys it reads and hears only of changes to those, so
// a change of one key re-reads only what depends on it.
#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

namespace qc::settings {

// Called with the followed keys that a change touched (never empty).
using FollowFn = std::function<void(const QStringList& changed)>;

// Of `changed`, the keys that `followed` names, in the order of `changed`.
QStringList followed_keys(const QStringList& changed, const QStringList& followed);

// The keys as given; a name that is no settings.json key is reported as a warning.
QStringList known_keys(QStringList keys);

// Connects a signal that carries the changed settings keys (the settings service's `changed`,
// the workspace's relay of it) to `fn`, which runs only when a change touched one of `keys`.
// The connection ends with `receiver`.
template <class Source>
QMetaObject::Connection follow(Source* source, void (Source::*signal)(const QStringList&), const QObject* receiver,
                               QStringList keys, FollowFn fn) {
  return QObject::connect(source, signal, receiver,
                          [keys = known_keys(std::move(keys)), fn = std::move(fn)](const QStringList& changed) {
                            const QStringList touched = followed_keys(changed, keys);
                            if (!touched.isEmpty()) fn(touched);
                          });
}

}  // namespace qc::settings
