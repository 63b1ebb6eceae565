#include "browser/browser_watch.h"

#include <dirent.h>

#include "browser/browser_tool.h"
#include "jobs/jobs.h"
#include "text/utf8.h"

namespace qc::browser {

std::set<std::string> live_browser_sessions(const std::string& socket_dir) {
  std::set<std::string> out;
  DIR* d = ::opendir(socket_dir.c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() < 4 || !name.ends_with(".pid") || !text::is_valid_utf8(name)) continue;
    std::string session(name.substr(0, name.size() - 4));
    if (browser_daemon_alive(socket_dir, session)) out.emplace(std::move(session));
  }
  ::closedir(d);
  return out;
}

BrowserWatch::BrowserWatch(jobs::Jobs& jobs, std::string socket_dir, int period_ms, QObject* parent)
    : QObject(parent), jobs_(jobs), socket_dir_(std::move(socket_dir)) {
  timer_.setSingleShot(true);
  timer_.setInterval(period_ms);
  connect(&timer_, &QTimer::timeout, this, &BrowserWatch::scan);
  timer_.start();
}

bool BrowserWatch::thread_live(const std::string& thread_id) const { return is_live(session_name(thread_id)); }

void BrowserWatch::scan() {
  jobs_.run(
      this, [dir = socket_dir_] { return live_browser_sessions(dir.empty() ? browser_socket_dir() : dir); },
      [this](std::set<std::string> found) {
        if (found != sessions_) {
          sessions_ = std::move(found);
          emit changed();
        }
        timer_.start();
      });
}

}  // namespace qc::browser
