#pragma once
// A test peer written in Python as a child process: it reports what it sees as JSON lines on its
// standard output (the first names its port) and takes commands as JSON lines on its standard
// input. The reports wait in order until a test takes them.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/json.h"
#include "support/line_child.h"

namespace qc::test {

class JsonLinePeer {
 public:
  // Runs python3 with `args` (the script first) and waits up to `port_wait_ms` for its "port".
  JsonLinePeer(std::vector<std::string> args, std::string thread_prefix, int port_wait_ms)
      : JsonLinePeer(std::move(args), std::move(thread_prefix)) {
    if (auto port = wait_for("port", port_wait_ms)) port_ = (*port)["port"].get<int>();
  }
  // Runs it without waiting: its "port" report stays among the others.
  JsonLinePeer(std::vector<std::string> args, std::string thread_prefix)
      : child_(peer_command("/usr/bin/python3", std::move(args)), std::move(thread_prefix),
               [s = state_](std::string&& line) {
                 auto v = json::read(line);
                 std::lock_guard lock(s->mu);
                 if (v) s->events.push_back(std::move(*v.value));
                 s->cv.notify_all();
               }) {}

  int port() const { return port_; }
  void command(const json::Value& c) { child_.write_line(json::write_compact(c)); }

  // The first report of that kind not taken yet (later ones stay), waiting up to `ms`.
  std::optional<json::Value> wait_for(const std::string& kind, int ms = 60000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(state_->mu);
    for (;;) {
      for (auto it = state_->events.begin(); it != state_->events.end(); ++it)
        if ((*it)["event"] == kind) {
          json::Value v = std::move(*it);
          state_->events.erase(it);
          return v;
        }
      if (state_->cv.wait_until(lock, until) == std::cv_status::timeout) return std::nullopt;
    }
  }
  // How many reports of that kind are waiting.
  std::size_t count(const std::string& kind) const {
    std::lock_guard lock(state_->mu);
    std::size_t n = 0;
    for (const auto& e : state_->events) n += e["event"] == kind;
    return n;
  }
  // Every report so far, taken.
  std::vector<json::Value> take_all() {
    std::lock_guard lock(state_->mu);
    std::vector<json::Value> out(state_->events.begin(), state_->events.end());
    state_->events.clear();
    return out;
  }
  std::string errors() const { return child_.errors(); }

 private:
  struct State {
    mutable std::mutex mu;
    std::condition_variable cv;
    std::deque<json::Value> events;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  LineChild child_;
  int port_ = 0;
};

}  // namespace qc::test
