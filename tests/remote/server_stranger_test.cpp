// A stranger against the link server: Python's websockets and raw sockets, on short timings.
#include <gtest/gtest.h>

#include <map>

#include "remote/link_fixture.h"

namespace qc::remote {
namespace {

using test::Peer;
using test::ServerEvents;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kWrongKey = R"({"type":"denied","reason":"Wrong key."})";
constexpr const char* kWrongProtocol =
    R"({"type":"denied","reason":"This app's version speaks a different protocol; update both devices."})";

// Scenarios run side by side from one address: more than the four strangers a host lets one
// address hold at a time.
LinkLimits roomy() {
  LinkLimits l;
  l.max_unwelcomed_per_address = 64;
  return l;
}

std::map<std::string, json::Value> run_scenarios(std::uint16_t port, const std::vector<std::string>& names) {
  std::vector<std::string> args = {"stranger", std::to_string(port), kKey};
  args.insert(args.end(), names.begin(), names.end());
  Peer peer(args);
  std::map<std::string, json::Value> out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto line = peer.take("scenario", 120000);
    if (!line) break;
    out[(*line)["name"].get<std::string>()] = *line;
  }
  std::string got;
  for (const auto& [name, line] : out) got += json::write_compact(line) + "\n";
  EXPECT_EQ(out.size(), names.size()) << got << peer.errors();
  return out;
}

TEST(LinkServer, EachFirstFrameGetsItsAnswerAfterItsPause) {
  ServerEvents events;
  auto server = test::start_server(events, kKey, test::quick_timings(), roomy());
  ASSERT_TRUE(server);
  const auto timings = test::quick_timings();
  const double pause = static_cast<double>(timings.wrong_key_pause.count());
  struct Case {
    const char* name;
    const char* answer;  // none: welcomed
    double at_least_ms;
    bool at_once;  // answered before any pause could have passed
  };
  const Case cases[] = {
      {"right", nullptr, 0, false},
      {"ping_first", nullptr, 0, false},
      {"fragmented", nullptr, 0, false},
      {"deflate_offered", nullptr, 0, false},
      {"last_byte", kWrongKey, pause, false},
      {"shorter", kWrongKey, pause, false},
      {"binary_first", kWrongKey, pause, false},
      {"subscribe_first", kWrongKey, pause, false},
      // The host's wait starts as it answers the upgrade, a moment before the peer's clock.
      {"silent", kWrongKey, static_cast<double>(timings.hello.count()) + pause - 100, false},
      {"protocol2", kWrongProtocol, 0, true},
      {"protocol2_wrong", kWrongProtocol, 0, true},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) names.push_back(c.name);
  auto seen = run_scenarios(server->port(), names);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value& r = seen[c.name];
    ASSERT_TRUE(r.contains("text")) << json::write_compact(r);
    // No subprotocol and no extension, whatever the peer offered.
    EXPECT_TRUE(r["subprotocol"].is_null());
    EXPECT_TRUE(r["extensions"].empty());
    if (!c.answer) {
      auto read = parse_server_message(r["text"].get<std::string>());
      ASSERT_TRUE(read.value) << read.error;
      auto* welcome = std::get_if<ServerWelcome>(&read.value->kind);
      ASSERT_TRUE(welcome);
      EXPECT_EQ(welcome->host, "test-host");
      EXPECT_EQ(welcome->protocol, 1u);
      continue;
    }
    EXPECT_EQ(r["text"], c.answer);
    EXPECT_GE(r["ms"].get<double>(), c.at_least_ms);
    if (c.at_once) {
      EXPECT_LT(r["ms"].get<double>(), pause);
    }
    EXPECT_EQ(r["after"], "closed");
  }
  // Only the welcomed ones were entered, each once; the others left no trace.
  ASSERT_TRUE(events.wait_count<RemoteServerEvent::Disconnected>(4));
  EXPECT_EQ(events.count<RemoteServerEvent::Connected>(), 4u);
  EXPECT_EQ(events.count<RemoteServerEvent::Message>(), 0u);
  for (const auto* c : events.all<RemoteServerEvent::Connected>()) {
    EXPECT_EQ(c->name, "stranger");
    EXPECT_TRUE(c->address.starts_with("127.0.0.1:")) << c->address;
  }
}

TEST(LinkServer, AHelloOverTheFrameLimitClosesTheConnection) {
  ServerEvents events;
  auto server = test::start_server(events, kKey);
  ASSERT_TRUE(server);
  auto seen = run_scenarios(server->port(), {"huge_hello"});
  const json::Value& r = seen["huge_hello"];
  EXPECT_FALSE(r.contains("text")) << json::write_compact(r);
  EXPECT_EQ(r["closed"], 1009);  // too big
  qc::test::pump_until([] { return false; }, 200);
  EXPECT_TRUE(events.events.empty());
}

TEST(LinkServer, TheLinkPortAnswersDeviceRequestsBeforeTheHandshake) {
  ServerEvents events;
  auto server = test::start_server(events, kKey, test::quick_timings(), roomy());
  ASSERT_TRUE(server);
  const auto timings = test::quick_timings();
  const double pause = static_cast<double>(timings.wrong_key_pause.count());
  auto seen = run_scenarios(server->port(), {"device_wrong_key", "device_right_key", "device_split", "device_bare",
                                             "no_line_end"});
  auto reply = [&](const char* name) { return seen[name]["reply"].get<std::string>(); };
  EXPECT_TRUE(reply("device_wrong_key").starts_with("HTTP/1.1 401 Unauthorized\r\n")) << reply("device_wrong_key");
  EXPECT_GE(seen["device_wrong_key"]["ms"].get<double>(), pause);
  // The key never comes back in an answer.
  EXPECT_EQ(reply("device_wrong_key").find(kKey), std::string::npos);
  EXPECT_TRUE(reply("device_right_key").starts_with("HTTP/1.1 503 Service Unavailable\r\n"));
  EXPECT_LT(seen["device_right_key"]["ms"].get<double>(), pause);
  // A request line in two pieces is still a device request.
  EXPECT_TRUE(reply("device_split").starts_with("HTTP/1.1 401 Unauthorized\r\n")) << reply("device_split");
  // The bare path is a websocket handshake, and not a valid one.
  EXPECT_FALSE(reply("device_bare").starts_with("HTTP/1.1 101")) << reply("device_bare");
  EXPECT_FALSE(reply("device_bare").starts_with("HTTP/1.1 401")) << reply("device_bare");
  // Bytes without a line end are held by the sniff, then fail as a handshake.
  EXPECT_GE(seen["no_line_end"]["ms"].get<double>(), static_cast<double>(timings.sniff.count()));
  EXPECT_TRUE(events.events.empty());
}

TEST(LinkServer, AFloodOfConnectionsIsCappedWhileAWelcomedClientGoesOn) {
  ServerEvents events;
  auto server = test::start_server(events, kKey);
  ASSERT_TRUE(server);
  const long before = test::resident_kib();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Peer peer({"flood", std::to_string(server->port()), kKey, "200"});
    auto flood = peer.take("flood", 120000);
    ASSERT_TRUE(flood) << peer.errors();
    // From one address: at most four strangers are held at a time; the others are closed.
    EXPECT_LE((*flood)["held"].get<int>(), 4);
    EXPECT_GE((*flood)["closed"].get<int>(), 196);
    ASSERT_TRUE(events.wait_count<RemoteServerEvent::Message>(static_cast<std::size_t>(round) + 1));
    ASSERT_TRUE(events.wait_count<RemoteServerEvent::Disconnected>(static_cast<std::size_t>(round) + 1));
  }
  EXPECT_EQ(events.count<RemoteServerEvent::Connected>(), 3u);
  // Memory stays flat: nothing of the strangers is kept (the first round pays the code's pages).
  EXPECT_LT(test::resident_kib() - before, 16 * 1024);
}

TEST(LinkServer, MutatedFramesAfterTheWelcomeAreDroppedAndTheNextGoodOneArrives) {
  ServerEvents events;
  auto server = test::start_server(events, kKey);
  ASSERT_TRUE(server);
  constexpr int kFrames = 10000;
  Peer peer({"fuzz", std::to_string(server->port()), kKey, "7", std::to_string(kFrames)});
  ASSERT_TRUE(peer.take("sent", 300000)) << peer.errors();
  // The mutated frames that still read are messages like any other; all the others are dropped.
  std::size_t readable = 0;
  while (auto m = peer.take("mutated", 0)) readable += parse_client_message((*m)["text"].get<std::string>()).value.has_value();
  ASSERT_TRUE(events.wait_count<RemoteServerEvent::Disconnected>(1, 120000));
  std::size_t good = 0;
  for (const auto* m : events.all<RemoteServerEvent::Message>())
    if (auto* s = std::get_if<ClientSubscribe>(&m->message.kind)) good += s->thread.starts_with("good-");
  EXPECT_EQ(good, static_cast<std::size_t>(kFrames));
  EXPECT_EQ(events.count<RemoteServerEvent::Message>(), static_cast<std::size_t>(kFrames) + readable);
}

// The real timings: a wrong key waits a second, a silent client is denied about 11 s after it
// upgraded.
TEST(LinkServerSlow, TheRealPausesHold) {
  ServerEvents events;
  auto server = test::start_server(events, kKey, LinkTimings{}, roomy());
  ASSERT_TRUE(server);
  auto seen = run_scenarios(server->port(), {"last_byte", "silent", "device_wrong_key"});
  EXPECT_EQ(seen["last_byte"]["text"], kWrongKey);
  EXPECT_GE(seen["last_byte"]["ms"].get<double>(), 1000);
  EXPECT_LT(seen["last_byte"]["ms"].get<double>(), 5000);
  EXPECT_EQ(seen["silent"]["text"], kWrongKey);
  EXPECT_GE(seen["silent"]["ms"].get<double>(), 10900);
  EXPECT_LT(seen["silent"]["ms"].get<double>(), 20000);
  EXPECT_GE(seen["device_wrong_key"]["ms"].get<double>(), 1000);
}

}  // namespace
}  // namespace qc::remote
