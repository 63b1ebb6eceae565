#pragma once
// The remote link's tests: the Python peer (link_peer.py) as a child process, and the events a
// server or a client hands its receiver, recorded with when they came.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "json/json.h"
#include "process/child_process.h"
#include "remote/remote_client.h"
#include "remote/remote_server.h"
#include "support/event_pump.h"

namespace qc::remote::test {

inline std::string source_dir() {
  const char* s = std::getenv("QC_SOURCE_DIR");
  return s && *s ? s : ".";
}

// Timings short enough for tests, long enough that a busy machine keeps their order.
inline LinkTimings quick_timings() {
  LinkTimings t;
  t.first_bytes = std::chrono::milliseconds(3000);
  t.sniff = std::chrono::milliseconds(500);
  t.handshake = std::chrono::milliseconds(3000);
  t.hello = std::chrono::milliseconds(800);
  t.wrong_key_pause = std::chrono::milliseconds(400);
  t.close_grace = std::chrono::milliseconds(500);
  t.answer = std::chrono::milliseconds(800);
  t.retry_first = std::chrono::milliseconds(100);
  t.retry_cap = std::chrono::milliseconds(750);  // waits 100, 200, 400, 800, 1500, 1500
  return t;
}

// link_peer.py with the given arguments; its JSON lines in order.
class Peer {
 public:
  explicit Peer(std::vector<std::string> args) {
    qc::test::ensure_app();
    process::Command c;
    c.program = "/usr/bin/python3";
    c.args = {source_dir() + "/tests/remote/link_peer.py"};
    for (auto& a : args) c.args.push_back(std::move(a));
    c.env.set("PATH", "/usr/bin:/bin");
    process::OutputHandlers h;
    h.on_stdout = [s = state_](std::string&& line) {
      auto v = json::read(line);
      std::lock_guard lock(s->mu);
      if (v) s->lines.push_back(std::move(*v.value));
      return true;
    };
    h.on_stderr = [s = state_](std::string&& line) {
      std::lock_guard lock(s->mu);
      s->errors += line + "\n";
    };
    process::SpawnOptions options;
    options.thread_prefix = "peer";
    if (auto child = process::ChildProcess::spawn(c, options, std::move(h))) child_ = std::move(*child);
  }

  // The first line of that event not taken yet, pumping the event loop meanwhile.
  std::optional<json::Value> take(const std::string& event, int ms = 60000) {
    std::optional<json::Value> out;
    qc::test::pump_until(
        [&] {
          if (out) return true;
          std::lock_guard lock(state_->mu);
          for (auto it = state_->lines.begin(); it != state_->lines.end(); ++it)
            if ((*it)["event"] == event) {
              out = std::move(*it);
              state_->lines.erase(it);
              return true;
            }
          return false;
        },
        ms);
    return out;
  }
  std::size_t count(const std::string& event) {
    std::lock_guard lock(state_->mu);
    std::size_t n = 0;
    for (const auto& l : state_->lines) n += l["event"] == event;
    return n;
  }
  std::string errors() {
    std::lock_guard lock(state_->mu);
    return state_->errors;
  }
  int port() {
    auto p = take("port");
    return p ? (*p)["port"].get<int>() : 0;
  }

 private:
  struct State {
    std::mutex mu;
    std::deque<json::Value> lines;
    std::string errors;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::unique_ptr<process::ChildProcess> child_;
};

// What a receiver was handed, with the milliseconds since the recorder was made.
template <class Event>
class Recorder : public QObject {
 public:
  Recorder() { clock_.start(); }
  std::function<void(Event&&)> handler() {
    return [this](Event&& e) {
      events.push_back(std::move(e));
      at.push_back(clock_.elapsed());
    };
  }
  template <class Kind>
  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& e : events) n += std::holds_alternative<Kind>(e.value);
    return n;
  }
  template <class Kind>
  bool wait_count(std::size_t n, int ms = 60000) {
    return qc::test::pump_until([&] { return count<Kind>() >= n; }, ms);
  }
  template <class Kind>
  std::vector<const Kind*> all() const {
    std::vector<const Kind*> out;
    for (const auto& e : events)
      if (auto* k = std::get_if<Kind>(&e.value)) out.push_back(k);
    return out;
  }
  template <class Kind>
  std::vector<qint64> times() const {
    std::vector<qint64> out;
    for (std::size_t i = 0; i < events.size(); ++i)
      if (std::holds_alternative<Kind>(events[i].value)) out.push_back(at[i]);
    return out;
  }
  qint64 now() const { return clock_.elapsed(); }

  std::vector<Event> events;
  std::vector<qint64> at;

 private:
  QElapsedTimer clock_;
};

using ServerEvents = Recorder<RemoteServerEvent>;
using ClientEvents = Recorder<RemoteClientEvent>;

inline std::unique_ptr<RemoteServer> start_server(ServerEvents& events, const std::string& key,
                                                  LinkTimings timings = quick_timings(), LinkLimits limits = {},
                                                  std::uint16_t port = 0) {
  qc::test::ensure_app();
  RemoteServerOptions o;
  o.port = port;
  o.key = key;
  o.host_name = "test-host";
  o.timings = timings;
  o.limits = limits;
  auto server = RemoteServer::start(std::move(o), &events, events.handler());
  if (!server) return nullptr;
  return std::move(*server);
}

inline std::unique_ptr<RemoteClient> start_client(ClientEvents& events, const std::string& address,
                                                  const std::string& key, LinkTimings timings = quick_timings()) {
  qc::test::ensure_app();
  RemoteClientOptions o;
  o.address = address;
  o.key = key;
  o.name = "test-client";
  o.timings = timings;
  return RemoteClient::connect(std::move(o), &events, events.handler());
}

// Resident memory of this process in KiB.
inline long resident_kib() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

}  // namespace qc::remote::test
