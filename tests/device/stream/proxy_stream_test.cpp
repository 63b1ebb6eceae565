// A linked machine's device stream through the link port: the emulator stream (as a device view
// runs it, its endpoint naming the link server with "/device-hub" and the link key) through our
// RemoteServer's device proxy to the stand-in bridge, the refusals' texts, and the device host's
// own hub behind the proxy, whose log shows that nothing rides behind a checked request.
#include <gtest/gtest.h>

#include <thread>

#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"
#include "device/stream/emulator_stream.h"
#include "device/stream/stream_socket.h"
#include "jobs/jobs.h"
#include "remote/link_fixture.h"
#include "remote/raw_http.h"
#include "session_fixture.h"
#include "support/event_pump.h"

namespace qc::device {
namespace {

using test::Bridge;

constexpr const char* kLinkKey = "00112233445566778899aabbccddeeff0011223344556677";

std::unique_ptr<remote::RemoteServer> link_server(remote::test::ServerEvents& events, jobs::Jobs& jobs,
                                                  std::function<std::optional<std::string>()> hub_url) {
  qc::test::ensure_app();
  remote::RemoteServerOptions o;
  o.key = kLinkKey;
  o.host_name = "test-host";
  o.timings = remote::test::quick_timings();
  if (hub_url) o.local_hub = device_proxy::LocalHub{&jobs, std::move(hub_url)};
  auto server = remote::RemoteServer::start(std::move(o), &events, events.handler());
  return server ? std::move(*server) : nullptr;
}

class ProxiedStream : public test::ClipSuite<> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(clip_->empty()) << "ffmpeg with libx264 is missing";
    bridge_ = std::make_unique<Bridge>(*clip_);
    ASSERT_NE(bridge_->port(), 0) << bridge_->errors();
    const std::string url = "http://" + bridge_->host();
    server_ = link_server(events_, jobs_, [url] { return std::optional<std::string>(url); });
    ASSERT_TRUE(server_);
  }
  StreamEndpoint linked(std::optional<std::string> token = std::string(kLinkKey)) const {
    return {"127.0.0.1:" + std::to_string(server_->port()), "/device-hub", std::move(token)};
  }

  jobs::Jobs jobs_;
  std::unique_ptr<Bridge> bridge_;
  remote::test::ServerEvents events_;
  std::unique_ptr<remote::RemoteServer> server_;
};

TEST_F(ProxiedStream, FramesAreDecodedAndInputReachesTheHubThroughTheLinkPort) {
  auto input = std::make_shared<DeviceInputQueue>();
  std::vector<StreamEvent> events;
  process::BatchReceiver<StreamEvent> receiver([&](std::vector<StreamEvent>&& batch) {
    for (auto& e : batch) events.push_back(std::move(e));
  });
  StreamContext context;
  context.input = input;
  context.endpoint = linked();
  context.control = std::make_shared<StreamControl>();
  context.control->active = true;
  context.events = receiver.sender();
  context.device_id = "semu";
  std::atomic<bool> ended = false;
  StreamEnd end;
  std::thread thread([&] {
    end = run_emulator_stream(context, percent_encode("semu"), context.control->generation.load());
    ended = true;
  });

  auto request = bridge_->wait_for("request");
  ASSERT_TRUE(request) << bridge_->errors();
  EXPECT_EQ((*request)["path"], "/vendor/serve-emu/ws?device=semu&frame-meta=1");
  EXPECT_TRUE((*request)["authorization"].is_null());  // the link key stays with the proxy
  ASSERT_TRUE(qc::test::pump_until([&] {
    for (auto& e : events)
      if (e.kind == StreamEvent::Kind::VideoStatus && e.status.state == StreamState::Live) return true;
    return false;
  }));
  const auto frame = context.control->frame.take();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 320);
  EXPECT_EQ(frame->height, 240);

  input->push({DeviceInput::Touch{0.1f, 0.5f, TouchPhase::Begin}});
  input->push({DeviceInput::Key{"enter", std::nullopt, false, false}});
  input->push({DeviceInput::Button{HardwareButton::Home}});
  std::vector<std::string> heard;
  while (heard.size() < 3) {
    auto text = bridge_->wait_for("text");
    ASSERT_TRUE(text);
    if ((*text)["data"] != R"({"type":"reset-video","ack":false})") heard.push_back((*text)["data"].get<std::string>());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{R"({"type":"touch","action":"down","x":0.10000000149011612,"y":0.5})",
                                             R"({"type":"key","keycode":66})", R"({"type":"home"})"}));

  context.control->stop = true;
  thread.join();
  EXPECT_EQ(end.kind, StreamEnd::Kind::Stopped);
  EXPECT_TRUE(bridge_->wait_for("closed"));
  // A proxied stream is no link client.
  EXPECT_TRUE(events_.events.empty());
}

TEST_F(ProxiedStream, EachRefusalBecomesTheStreamsText) {
  remote::test::ServerEvents no_hub_events;
  auto no_hub = link_server(no_hub_events, jobs_, nullptr);
  ASSERT_TRUE(no_hub);
  const std::uint16_t nobody = remote::test::free_port();
  remote::test::ServerEvents dead_hub_events;
  auto dead_hub = link_server(dead_hub_events, jobs_, [nobody] {
    return std::optional<std::string>("http://127.0.0.1:" + std::to_string(nobody));
  });
  ASSERT_TRUE(dead_hub);
  auto at = [](const remote::RemoteServer& s) {
    return StreamEndpoint{"127.0.0.1:" + std::to_string(s.port()), "/device-hub", std::string(kLinkKey)};
  };
  struct Case {
    const char* name;
    StreamEndpoint endpoint;
    std::string path;
    std::string text;
    bool prefix;
  };
  const Case cases[] = {
      {"wrong key", linked(std::string(kLinkKey).substr(1) + "f"), "/vendor/serve-emu/ws?device=semu", std::string(kKeyRefused), false},
      {"no key", linked(std::nullopt), "/vendor/serve-emu/ws?device=semu", std::string(kKeyRefused), false},
      {"no hub", at(*no_hub), "/vendor/serve-emu/ws?device=semu", std::string(kSupportNotRunning), false},
      {"outside the allowed paths", linked(), "/api/devices", "stream handshake failed: ", true},
      {"hub refuses", at(*dead_hub), "/vendor/serve-emu/ws?device=semu", "stream handshake failed: ", true},
  };
  const auto pause = remote::test::quick_timings().wrong_key_pause;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    auto opened = open_stream_websocket(c.endpoint, c.path);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(opened);
    if (c.prefix) EXPECT_EQ(opened.error().text().rfind(c.text, 0), 0u) << opened.error().text();
    else EXPECT_EQ(opened.error().text(), c.text);
    if (c.text == kKeyRefused) {
      EXPECT_GE(took, pause);
    }
  }
  // Only the allowed path with the right key got as far as the hub, and none of these did.
  EXPECT_FALSE(bridge_->wait_for("request", 300));
}

// The device host's own hub (the stand-in, installed from the loopback registry) behind the proxy.
TEST(ProxiedHub, NoPipelinedRequestReachesTheHubAndSupportOffIs503) {
  qc::test::StandIn stand_in;
  stand_in.set_flags({false, false, true});
  DeviceHost host(stand_in.services());
  jobs::Jobs jobs;
  remote::test::ServerEvents events;
  auto server = link_server(events, jobs, [&host] { return local_hub_url(host); });
  ASSERT_TRUE(server);
  const std::string auth = std::string("Authorization: Bearer ") + kLinkKey + "\r\n";
  const std::string mjpeg = "GET /device-hub/vendor/serve-sim/helper/status-404/stream.mjpeg HTTP/1.1\r\nHost: box:47823\r\n" + auth + "\r\n";
  const std::string boot = "POST /api/devices/boot HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";

  // Support off: 503, and nothing was started for it.
  auto off = remote::test::exchange(server->port(), mjpeg);
  EXPECT_EQ(off.reply.substr(0, off.reply.find("\r\n")), "HTTP/1.1 503 Service Unavailable");
  EXPECT_FALSE(host.running_hub());
  EXPECT_TRUE(stand_in.hub_requests().empty());

  // Support on: the first request brings the hub up; the hub answers it (404: a device the
  // stand-in has no stream for) and never sees the boot behind it.
  stand_in.set_flags({true, false, true});
  auto plain = remote::test::exchange(server->port(), mjpeg + boot, std::chrono::seconds(240));
  EXPECT_EQ(plain.reply.substr(0, plain.reply.find("\r\n")), "HTTP/1.1 404 Not Found") << plain.reply;
  ASSERT_TRUE(host.running_hub());
  // An upgrade the hub refuses: the boot behind it stays unsent as well.
  const std::string upgrade = "GET /device-hub/vendor/serve-emu/ws?device=refuse-403 HTTP/1.1\r\nHost: box:47823\r\n" + auth +
                              "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
  auto ws = remote::test::exchange(server->port(), upgrade + boot, std::chrono::seconds(60));
  EXPECT_FALSE(ws.reply.starts_with("HTTP/1.1 101")) << ws.reply;
  // The hub's own requests: its start, the supervisor's readiness checks, and the two forwarded.
  std::vector<std::string> forwarded;
  for (const auto& line : stand_in.hub_requests())
    if (!line.starts_with("start ") && line != "GET /readyz") forwarded.push_back(line);
  EXPECT_EQ(forwarded, (std::vector<std::string>{"GET /vendor/serve-sim/helper/status-404/stream.mjpeg",
                                                 "UPGRADE /vendor/serve-emu/ws?device=refuse-403"}))
      << ws.reply;
  stop_device_host(host);
}

}  // namespace
}  // namespace qc::device
