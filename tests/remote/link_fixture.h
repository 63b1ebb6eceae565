#pragma once
// The remote link's tests: the Python peer (link_peer.py) as a child process, and the events a
// server or a client hands its receiver, recorded with when they came.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json/json.h"
#include "remote/remote_client.h"
#include "remote/remote_server.h"
#include "support/event_pump.h"
#include "support/json_line_peer.h"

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
  explicit Peer(std::vector<std::string> args) : peer_(script_and(std::move(args)), "peer") {}

  // The first line of that event not taken yet, pumping the event loop meanwhile.
  std::optional<json::Value> take(const std::string& event, int ms = 60000) {
    std::optional<json::Value> out;
    qc::test::pump_until(
        [&] {
          if (!out) out = peer_.wait_for(event, 0);
          return out.has_value();
        },
        ms);
    return out;
  }
  std::size_t count(const std::string& event) { return peer_.count(event); }
  std::string errors() { return peer_.errors(); }
  int port() {
    auto p = take("port");
    return p ? (*p)["port"].get<int>() : 0;
  }

 private:
  static std::vector<std::string> script_and(std::vector<std::string> args) {
    qc::test::ensure_app();
    args.insert(args.begin(), source_dir() + "/tests/remote/link_peer.py");
    return args;
  }
  qc::test::JsonLinePeer peer_;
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
