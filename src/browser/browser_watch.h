#pragma once

#include <QObject>
#include <QStringList>

namespace qc {

// A start-up stand-in for the app-wide set of agent-browser session names whose daemon is
// alive. There is no browser driver yet, so the set stays empty, `changed` is never emitted,
// and nothing reads it yet.
class BrowserWatch : public QObject {
  Q_OBJECT
 public:
  explicit BrowserWatch(QObject* parent = nullptr);

  const QStringList& live_sessions() const { return live_sessions_; }
  bool is_live(const QString& session) const { return live_sessions_.contains(session); }

 signals:
  void changed();

 private:
  QStringList live_sessions_;
};

// Installs the empty watch as a child of `owner` (the application context). Cannot fail.
BrowserWatch* install_browser_watch(QObject* owner);

}  // namespace qc
