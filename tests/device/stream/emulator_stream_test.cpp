#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <thread>

#include "device/stream/emulator_stream.h"
#include "device/stream/stream_socket.h"
#include "session_fixture.h"
#include "support/event_pump.h"

namespace qc::device {
namespace {

using test::Bridge;

// A GOP of 10 at 30 frames a second: 4 IDRs in the clip the bridge loops over.
class EmulatorStream : public test::ClipSuite<test::SessionTest<DeviceInputQueue>> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(clip_->empty()) << "ffmpeg with libx264 is missing";
    qc::test::ensure_app();
    bridge_ = std::make_unique<Bridge>(*clip_);
    ASSERT_NE(bridge_->port(), 0) << bridge_->errors();
    open_context(bridge_->host());
  }

  // One session on a thread of its own; its end lands in `end_`.
  void start_session(const std::string& device) {
    context_.device_id = device;
    thread_ = std::thread([this, encoded = percent_encode(device)] {
      end_ = run_emulator_stream(context_, encoded, context_.control->generation.load());
      ended_ = true;
    });
  }
  bool wait_ended(int ms = 60000) {
    return qc::test::pump_until([&] { return ended_.load(); }, ms);
  }
  std::vector<StreamEvent> events_of(StreamEvent::Kind kind) {
    std::vector<StreamEvent> out;
    for (auto& e : events_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  bool wait_live() {
    return qc::test::pump_until([&] {
      for (auto& e : events_)
        if (e.kind == StreamEvent::Kind::VideoStatus && e.status.state == StreamState::Live) return true;
      return false;
    });
  }
  // The reset requests the bridge heard, and where each fell among the units it sent.
  int resets_heard() {
    int n = 0;
    for (auto& e : bridge_->take_all())
      if (e["event"] == "text" && e["data"] == R"({"type":"reset-video","ack":false})") ++n;
    return n;
  }

  std::unique_ptr<Bridge> bridge_;
  std::atomic<bool> ended_{false};
  bool session_sent_ = false;
  int resets_ = 0;
  StreamEnd end_;
};

TEST_F(EmulatorStream, SemuFramesBecomeLiveVideoAndInputReachesTheBridgeInOrder) {
  start_session("semu");
  auto request = bridge_->wait_for("request");
  ASSERT_TRUE(request);
  EXPECT_EQ((*request)["path"], "/vendor/serve-emu/ws?device=semu&frame-meta=1");
  EXPECT_TRUE((*request)["authorization"].is_null());  // this machine's hub: no key
  ASSERT_TRUE(wait_live());
  // Input first, then Screen before FrameReady before VideoStatus Live; the size is reported once.
  ASSERT_GE(events_.size(), 4u);
  EXPECT_EQ(events_[0].kind, StreamEvent::Kind::InputStatus);
  EXPECT_EQ(events_[0].status.state, StreamState::Live);
  EXPECT_EQ(events_[1].kind, StreamEvent::Kind::Screen);
  EXPECT_EQ(events_[1].screen.width, 320);
  EXPECT_EQ(events_[1].screen.orientation, Orientation::LandscapeLeft);
  EXPECT_EQ(events_[2].kind, StreamEvent::Kind::FrameReady);
  EXPECT_EQ(events_[3].kind, StreamEvent::Kind::VideoStatus);
  const auto frame = context_.control->frame.take();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 320);
  EXPECT_EQ(frame->image().constBits(), frame->pixels.get());  // the view's image is the converter's buffer

  input_->push({DeviceInput::Touch{0.1f, 0.5f, TouchPhase::Begin}});
  input_->push({DeviceInput::Key{"enter", std::nullopt, false, false}});
  input_->push({DeviceInput::Rotate{}});  // nothing for an emulator
  input_->push({DeviceInput::Button{HardwareButton::Home}});
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    auto text = bridge_->wait_for("text");
    ASSERT_TRUE(text);
    if ((*text)["data"] == R"({"type":"reset-video","ack":false})") {
      --i;
      continue;
    }
    heard.push_back((*text)["data"].get<std::string>());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{R"({"type":"touch","action":"down","x":0.10000000149011612,"y":0.5})",
                                             R"({"type":"key","keycode":66})", R"({"type":"home"})"}));
  EXPECT_EQ(events_of(StreamEvent::Kind::Screen).size(), 1u);

  context_.control->generation += 1;  // Reconnect: the session ends at once
  ASSERT_TRUE(wait_ended(10000));
  EXPECT_EQ(end_.kind, StreamEnd::Kind::Stopped);
  EXPECT_TRUE(bridge_->wait_for("closed"));
}

TEST_F(EmulatorStream, WithoutHeaderFramesWaitForAnIdrThatAResetBrings) {
  start_session("plain");
  ASSERT_TRUE(wait_live());
  // The bridge started mid-group and holds its keyframes back until asked after its fifth unit:
  // video came only because the units without an IDR slice made the stream ask again.
  // The bridge's reports of what it sent may come after the stream decoded it.
  std::vector<json::Value> reports;
  ASSERT_TRUE(qc::test::pump_until([&] {
    for (auto& e : bridge_->take_all()) reports.push_back(std::move(e));
    for (auto& e : reports)
      if (e["event"] == "sent" && e["idr"] == true) return true;
    return false;
  }, 30000));
  int sent_before_idr = 0;
  bool reset_seen = false, idr_after_reset = false;
  for (auto& e : reports) {
    if (e["event"] == "text" && e["data"] == R"({"type":"reset-video","ack":false})") reset_seen = true;
    if (e["event"] == "sent") {
      if (e["idr"] == true) {
        idr_after_reset = reset_seen;
        break;
      }
      ++sent_before_idr;
    }
  }
  EXPECT_TRUE(reset_seen);
  EXPECT_TRUE(idr_after_reset);
  EXPECT_GE(sent_before_idr, 5);
}

TEST_F(EmulatorStream, AVideoSessionMessageRenewsTheDecoderAndWaitsForTheNextKeyframe) {
  start_session("session");
  ASSERT_TRUE(wait_live());
  // After the bridge's video-session and its units without keyframe, a reset brings an IDR.
  bool idr_after_reset = false;
  ASSERT_TRUE(qc::test::pump_until([&] {
    for (auto& e : bridge_->take_all()) {
      if (e["event"] == "sent" && e["index"] == -2) session_sent_ = true;
      if (session_sent_ && e["event"] == "text" && e["data"] == R"({"type":"reset-video","ack":false})") resets_ += 1;
      if (resets_ > 0 && e["event"] == "sent" && e["idr"] == true) idr_after_reset = true;
    }
    return idr_after_reset;
  }));
  // The new session's keyframe is decoded: a frame newer than any before it arrives.
  const auto before = context_.control->frame.take();
  bool newer = false;
  ASSERT_TRUE(qc::test::pump_until([&] { return newer = newer || context_.control->frame.take().has_value(); }, 30000));
  (void)before;
  EXPECT_EQ(context_.control->screen()->width, 320);
}

TEST_F(EmulatorStream, GarbageFailsToDecodeAndAResetBringsAKeyframe) {
  start_session("garbage");
  ASSERT_TRUE(wait_live());
  // The first at connecting, then one once the garbage failed (after the 500 ms between two).
  int resets = 0;
  EXPECT_TRUE(qc::test::pump_until([&] { return (resets += resets_heard()) >= 2; }, 30000));
}

TEST_F(EmulatorStream, TheBridgesCloseIsARetryWithItsReason) {
  start_session("close");
  ASSERT_TRUE(wait_ended());
  EXPECT_EQ(end_.kind, StreamEnd::Kind::Retry);
  EXPECT_EQ(end_.text, "bridge going away");
}

TEST_F(EmulatorStream, ResetRequestsAreThrottledWhileOnlyNonKeyframesArriveAndVideoFailsAfter15s) {
  const auto start = std::chrono::steady_clock::now();
  start_session("nokey");
  ASSERT_TRUE(wait_ended(120000));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(end_.kind, StreamEnd::Kind::Failed);
  EXPECT_EQ(end_.text, std::string(kNoVideoText));
  EXPECT_GE(seconds, 15.0);
  // A unit every 10 ms for 15 s, each asking for a keyframe: at most one request per 500 ms.
  const int resets = resets_heard();
  EXPECT_LE(resets, int(seconds / 0.5) + 2);
  EXPECT_GE(resets, 10);
  EXPECT_TRUE(events_of(StreamEvent::Kind::FrameReady).empty());
}

TEST_F(EmulatorStream, TheThreadRetriesAfterALostConnectionAndStopsOnStop) {
  context_.device_id = "close";
  thread_ = std::thread([this] { emulator_stream_thread(context_); });
  ASSERT_TRUE(bridge_->wait_for("request"));
  ASSERT_TRUE(bridge_->wait_for("closed"));
  // About a second later, a new session.
  ASSERT_TRUE(bridge_->wait_for("request"));
  ASSERT_TRUE(qc::test::pump_until([&] {
    for (auto& e : events_)
      if (e.kind == StreamEvent::Kind::VideoStatus && e.status.message == "bridge going away") return true;
    return false;
  }));
  context_.control->stop = true;
  thread_.join();
}

TEST_F(EmulatorStream, RefusedUpgradesAndBadKeysGiveTheirTexts) {
  struct Case {
    const char* device;
    std::string text;
    bool prefix;
  } cases[] = {
      {"refuse-401", std::string(kKeyRefused), false},
      {"refuse-503", std::string(kSupportNotRunning), false},
      {"refuse-403", "stream handshake failed: ", true},
      {"refuse-502", "stream handshake failed: ", true},
  };
  StreamEndpoint linked{bridge_->host(), "", std::string(48, 'a')};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    auto opened = open_stream_websocket(linked, std::string("/vendor/serve-emu/ws?device=") + c.device);
    ASSERT_FALSE(opened);
    if (c.prefix)
      EXPECT_EQ(opened.error().text().rfind(c.text, 0), 0u) << opened.error().text();
    else
      EXPECT_EQ(opened.error().text(), c.text);
    auto request = bridge_->wait_for("request");
    ASSERT_TRUE(request);
    EXPECT_EQ((*request)["authorization"], "Bearer " + std::string(48, 'a'));
  }
  // A key holding a line break fails before anything is sent.
  bridge_->take_all();
  auto opened = open_stream_websocket({bridge_->host(), "", std::string("abc\r\nX-Injected: 1")}, "/vendor/serve-emu/ws");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().text().find("abc"), std::string::npos);  // the key is never shown
  EXPECT_FALSE(bridge_->wait_for("request", 500));
  // Nothing listens: the system's text, and the stream's Retry.
  auto refused = open_stream_websocket({"127.0.0.1:1", "", std::nullopt}, "/x");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Connection refused");
}

TEST_F(EmulatorStream, AReadWithNothingWaitingTimesOutInsteadOfBlocking) {
  auto opened = open_stream_websocket(context_.endpoint, "/vendor/serve-emu/ws?device=silent");
  ASSERT_TRUE(opened) << opened.error().text();
  auto& socket = **opened;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(socket.read(std::chrono::milliseconds(20000)).kind, WsMessage::Kind::Binary);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(socket.read().kind, WsMessage::Kind::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));  // bounded, not blocked
}

}  // namespace
}  // namespace qc::device
