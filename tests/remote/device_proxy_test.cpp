// The link port's device proxy: the checks of a request head as tables, then a real link server
// answering raw requests, with a loopback "hub" that keeps what reaches it.
#include <gtest/gtest.h>

#include "jobs/jobs.h"
#include "remote/device_proxy/proxy_head.h"
#include "remote/link_fixture.h"
#include "remote/raw_http.h"

namespace qc::device_proxy {
namespace {

using Kind = Verdict::Kind;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

std::string head(const std::string& line, const std::string& headers = std::string("Authorization: Bearer ") + kKey + "\r\n") {
  return line + "\r\nHost: 192.168.1.20:47823\r\n" + headers + "\r\n";
}

TEST(DeviceProxyHead, KeyMethodAndPathDecideEachRequest) {
  const std::string bearer = std::string("Authorization: Bearer ") + kKey + "\r\n";
  struct Case {
    std::string head;
    std::string key;
    Kind kind;
    std::string path;
  };
  const Case cases[] = {
      {head("GET /device-hub/vendor/serve-emu/ws?device=emulator-5554&frame-meta=1 HTTP/1.1"), kKey, Kind::forward,
       "/vendor/serve-emu/ws?device=emulator-5554&frame-meta=1"},
      {head("GET /device-hub/vendor/serve-sim/helper/ws?device=A1B2 HTTP/1.1"), kKey, Kind::forward,
       "/vendor/serve-sim/helper/ws?device=A1B2"},
      {head("GET /device-hub/vendor/serve-sim/helper/A1-B2/stream.mjpeg HTTP/1.1"), kKey, Kind::forward,
       "/vendor/serve-sim/helper/A1-B2/stream.mjpeg"},
      // The key: the header's name in any case, the value's "Bearer " exactly, all bytes.
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", std::string("AUTHORIZATION: Bearer ") + kKey + "\r\n"), kKey,
       Kind::forward, "/vendor/serve-emu/ws"},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", std::string("Authorization: bearer ") + kKey + "\r\n"), kKey,
       Kind::unauthorized, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", std::string("Authorization: Bearer ") + kKey + "0\r\n"), kKey,
       Kind::unauthorized, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", std::string("Authorization: Bearer ") + std::string(kKey).substr(1) + "\r\n"),
       kKey, Kind::unauthorized, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", ""), kKey, Kind::unauthorized, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", bearer + bearer), kKey, Kind::unauthorized, ""},
      // An empty link key lets nobody in, an empty token included.
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", "Authorization: Bearer \r\n"), "", Kind::unauthorized, ""},
      // A wrong key is told before anything else.
      {head("POST /device-hub/api/devices/boot HTTP/1.1", "Authorization: Bearer x\r\n"), kKey, Kind::unauthorized, ""},
      // Method and path.
      {head("POST /device-hub/vendor/serve-emu/ws HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("get /device-hub/vendor/serve-emu/ws HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/api/devices HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-emu/ws/x HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-sim/helper//stream.mjpeg HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-sim/helper/a/b/stream.mjpeg HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-sim/helper/../stream.mjpeg?x HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-sim/helper/./stream.mjpeg HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-sim/helper/...?/stream.mjpeg HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/../api/devices?/vendor/serve-emu/ws HTTP/1.1"), kKey, Kind::forbidden, ""},
      // Bytes the hub could read as a line end, or a string's end, anywhere in the head.
      {head("GET /device-hub/vendor/serve-emu/ws\rX: y HTTP/1.1"), kKey, Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", bearer + "X-A: 1\nGET /api/devices HTTP/1.1\r\n"), kKey,
       Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", bearer + std::string("X-A: 1\0b\r\n", 10)), kKey,
       Kind::forbidden, ""},
      {head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", bearer + "X-A: 1\r\r\n"), kKey, Kind::forbidden, ""},
  };
  for (const auto& c : cases) {
    const Verdict v = check_proxy_request(c.head, c.key);
    EXPECT_EQ(v.kind, c.kind) << c.head;
    EXPECT_EQ(v.path, c.path) << c.head;
  }
}

TEST(DeviceProxyHead, TheHubGetsItsOwnHostNoKeyAndAPlainRequestIsClosedAfterItsAnswer) {
  struct Case {
    std::string head;
    bool upgrade;
    std::string hub_head;
  };
  const Case cases[] = {
      {head("GET /device-hub/vendor/serve-sim/helper/A1/stream.mjpeg",
            std::string("authorization: Bearer ") + kKey + "\r\nAccept: */*\r\nConnection: keep-alive\r\nnot a header\r\n"),
       false,
       "GET /vendor/serve-sim/helper/A1/stream.mjpeg HTTP/1.1\r\nAccept: */*\r\nConnection: close\r\n"
       "Host: 127.0.0.1:5000\r\n\r\n"},
      {head("GET /device-hub/vendor/serve-emu/ws?device=e&frame-meta=1 HTTP/1.1",
            std::string("Upgrade:  WebSocket \r\nConnection: Upgrade\r\nSec-WebSocket-Key: abc==\r\nAuthorization: Bearer ") +
                kKey + "\r\n"),
       true,
       "GET /vendor/serve-emu/ws?device=e&frame-meta=1 HTTP/1.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: abc==\r\nHost: 127.0.0.1:5000\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const Verdict v = check_proxy_request(c.head, kKey);
    ASSERT_EQ(v.kind, Kind::forward) << c.head;
    EXPECT_EQ(v.request.upgrade, c.upgrade) << c.head;
    EXPECT_EQ(hub_request_head(v, "127.0.0.1:5000"), c.hub_head);
  }
  // Invalid UTF-8 goes on replaced.
  const Verdict odd = check_proxy_request(head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1", std::string("Authorization: Bearer ") +
                                                                                              kKey + "\r\nX-Name: a\xff" "b\r\n"),
                                          kKey);
  EXPECT_NE(hub_request_head(odd, "h:1").find("X-Name: a\xef\xbf\xbd" "b\r\n"), std::string::npos);
}

TEST(DeviceProxyHead, RepliesAndHubAnswers) {
  EXPECT_EQ(plain_reply(kUnauthorized),
            "HTTP/1.1 401 Unauthorized\r\nContent-Type: text/plain\r\nContent-Length: 12\r\nConnection: close\r\n\r\nUnauthorized");
  EXPECT_EQ(plain_reply(kForbidden),
            "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n\r\nForbidden");
  EXPECT_EQ(plain_reply(kBadGateway),
            "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/plain\r\nContent-Length: 11\r\nConnection: close\r\n\r\nBad Gateway");
  EXPECT_EQ(plain_reply(kUnavailable), "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: "
                                       "19\r\nConnection: close\r\n\r\nService Unavailable");
  EXPECT_EQ(response_status("HTTP/1.1 101 Switching Protocols\r\n"), 101);
  EXPECT_EQ(response_status("HTTP/1.0 404\r\n"), 404);
  EXPECT_EQ(response_status("HTTP/1.1 1010 x\r\n"), std::nullopt);
  EXPECT_EQ(response_status("garbage"), std::nullopt);
  EXPECT_EQ(hub_host_of("http://127.0.0.1:5000"), "127.0.0.1:5000");
}

// ---- through a real link server ----

using remote::test::Exchange;
using remote::test::RecordingHub;

class DeviceProxyServer : public testing::Test {
 protected:
  // `url` is what the hub lookup answers; none: no hub here.
  void start(std::function<std::optional<std::string>()> url, std::string key = kKey) {
    remote::RemoteServerOptions o;
    o.key = std::move(key);
    o.host_name = "test-host";
    o.timings = remote::test::quick_timings();
    if (url) o.local_hub = LocalHub{&jobs_, std::move(url)};
    qc::test::ensure_app();
    auto server = remote::RemoteServer::start(std::move(o), &events_, events_.handler());
    ASSERT_TRUE(server);
    server_ = std::move(*server);
  }
  Exchange ask(const std::string& request) { return remote::test::exchange(server_->port(), request); }
  static std::string status_of(const Exchange& e) { return e.reply.substr(0, e.reply.find("\r\n")); }

  jobs::Jobs jobs_;
  remote::test::ServerEvents events_;
  std::unique_ptr<remote::RemoteServer> server_;
  const double pause_ = static_cast<double>(remote::test::quick_timings().wrong_key_pause.count());
};

TEST_F(DeviceProxyServer, EachRefusalHasItsStatusAndAWrongKeyWaitsFirst) {
  auto hub = std::make_shared<RecordingHub>(RecordingHub::Mode::answer);
  start([hub] { return std::optional<std::string>(hub->url()); });
  const std::string ws = "GET /device-hub/vendor/serve-emu/ws?device=e HTTP/1.1";
  struct Case {
    std::string request;
    std::string status;
  };
  const Case cases[] = {
      {head(ws, "Authorization: Bearer wrong\r\n"), "HTTP/1.1 401 Unauthorized"},
      {head(ws, ""), "HTTP/1.1 401 Unauthorized"},
      {head("GET /device-hub/api/devices HTTP/1.1"), "HTTP/1.1 403 Forbidden"},
      {head("DELETE /device-hub/vendor/serve-emu/ws HTTP/1.1"), "HTTP/1.1 403 Forbidden"},
      {head(ws + "\nX: y"), "HTTP/1.1 403 Forbidden"},
      {head(ws, std::string("Authorization: Bearer ") + kKey + "\r\nX: a\rb\r\n"), "HTTP/1.1 403 Forbidden"},
      {head(ws, std::string("Authorization: Bearer ") + kKey + "\r\nX: a" + std::string(1, '\0') + "b\r\n"),
       "HTTP/1.1 403 Forbidden"},
  };
  for (const auto& c : cases) {
    const Exchange e = ask(c.request);
    EXPECT_EQ(status_of(e), c.status) << c.request;
    EXPECT_TRUE(e.closed) << c.request;
    EXPECT_EQ(e.reply.find(kKey), std::string::npos);
    if (c.status.ends_with("401 Unauthorized")) EXPECT_GE(e.ms, pause_) << c.request;
    else EXPECT_LT(e.ms, pause_) << c.request;
  }
  // None of them reached the hub.
  EXPECT_TRUE(hub->received().empty());
  // A head that never ends is dropped without a word.
  const Exchange endless = ask("GET /device-hub/vendor/serve-emu/ws HTTP/1.1\r\n" + std::string(16384, 'x'));
  EXPECT_TRUE(endless.reply.empty());
  EXPECT_TRUE(endless.closed);
  EXPECT_TRUE(events_.events.empty());
}

TEST_F(DeviceProxyServer, WithoutAHubTheAnswerIs503) {
  const std::string request = head("GET /device-hub/vendor/serve-sim/helper/A1/stream.mjpeg HTTP/1.1");
  start(nullptr);
  EXPECT_EQ(status_of(ask(request)), "HTTP/1.1 503 Service Unavailable");
  server_.reset();
  std::atomic<int> asked = 0;
  start([&asked] {
    ++asked;
    return std::optional<std::string>();
  });
  const Exchange e = ask(request);
  EXPECT_EQ(e.reply, plain_reply(kUnavailable));
  EXPECT_EQ(asked.load(), 1);
}

TEST_F(DeviceProxyServer, AHubThatRefusesOrHangsUpGives502) {
  const std::string request = head("GET /device-hub/vendor/serve-emu/ws HTTP/1.1");
  const std::uint16_t nobody = remote::test::free_port();
  start([nobody] { return std::optional<std::string>("http://127.0.0.1:" + std::to_string(nobody)); });
  EXPECT_EQ(ask(request).reply, plain_reply(kBadGateway));
  server_.reset();
  auto hub = std::make_shared<RecordingHub>(RecordingHub::Mode::hang_up);
  start([hub] { return std::optional<std::string>(hub->url()); });
  EXPECT_EQ(ask(request).reply, plain_reply(kBadGateway));
  EXPECT_EQ(hub->received().size(), 1u);
}

TEST_F(DeviceProxyServer, NothingRidesBehindTheCheckedRequest) {
  auto hub = std::make_shared<RecordingHub>(RecordingHub::Mode::answer);
  start([hub] { return std::optional<std::string>(hub->url()); });
  const std::string second = "POST /api/devices/boot HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  const Exchange e = ask(head("GET /device-hub/vendor/serve-sim/helper/A1/stream.mjpeg HTTP/1.1") + second);
  EXPECT_EQ(e.reply, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  ASSERT_EQ(hub->received().size(), 1u);
  EXPECT_EQ(hub->received()[0], "GET /vendor/serve-sim/helper/A1/stream.mjpeg HTTP/1.1\r\nConnection: close\r\nHost: " +
                                    hub->url().substr(7) + "\r\n\r\n");
}

TEST_F(DeviceProxyServer, AnUpgradePassesThePeersBytesOnlyAfterTheHubsSwitch) {
  auto hub = std::make_shared<RecordingHub>(RecordingHub::Mode::upgrade);
  start([hub] { return std::optional<std::string>(hub->url()); });
  const int fd = remote::test::connect_loopback(server_->port());
  ASSERT_GE(fd, 0);
  const std::string upgrade = head("GET /device-hub/vendor/serve-emu/ws?device=e HTTP/1.1",
                                   std::string("Upgrade: websocket\r\nConnection: Upgrade\r\nAuthorization: Bearer ") + kKey + "\r\n");
  // Sent before the switch: never the hub's.
  ASSERT_TRUE(remote::test::send_all(fd, upgrade + "GET /api/devices HTTP/1.1\r\n\r\n"));
  const std::string switched = remote::test::read_some(fd, std::chrono::seconds(30), "\r\n\r\n");
  EXPECT_TRUE(switched.starts_with("HTTP/1.1 101 Switching Protocols\r\n")) << switched;
  ASSERT_TRUE(remote::test::send_all(fd, "after the switch\n"));
  EXPECT_EQ(remote::test::read_some(fd, std::chrono::seconds(30), "\n"), "after the switch\n");
  ::close(fd);
  ASSERT_EQ(hub->received().size(), 1u);
  EXPECT_EQ(hub->received()[0], "GET /vendor/serve-emu/ws?device=e HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nHost: " +
                                    hub->url().substr(7) + "\r\n\r\nafter the switch\n");
}

}  // namespace
}  // namespace qc::device_proxy
