#pragma once
// The app-wide set of agent-browser sessions whose daemon is alive: the socket folder is scanned
// every 2 seconds off the UI thread, and `changed` is emitted only when the set differs.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <set>
#include <string>

namespace qc::jobs {
class Jobs;
}

namespace qc::browser {

// The names of the folder's "<name>.pid" files whose process is alive (trusted files only).
std::set<std::string> live_browser_sessions(const std::string& socket_dir);

class BrowserWatch : public QObject {
  Q_OBJECT
 public:
  // Scans the folder given, or the environment's socket folder when it is empty.
  BrowserWatch(jobs::Jobs& jobs, std::string socket_dir = {}, int period_ms = 2000, QObject* parent = nullptr);

  const std::set<std::string>& sessions() const { return sessions_; }
  bool is_live(const std::string& session) const { return sessions_.count(session) != 0; }
  // Whether the thread's session ("quorline-<id>") is live.
  bool thread_live(const std::string& thread_id) const;

 signals:
  void changed();

 private:
  void scan();

  jobs::Jobs& jobs_;
  std::string socket_dir_;
  std::set<std::string> sessions_;
  QTimer timer_;
};

}  // namespace qc::browser
