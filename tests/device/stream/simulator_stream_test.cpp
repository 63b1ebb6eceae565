#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "device/stream/device_stream.h"
#include "device/stream/emulator_stream.h"
#include "device/stream/ios_screen_config.h"
#include "device/stream/mjpeg_reader.h"
#include "device/stream/simulator_stream.h"
#include "session_fixture.h"
#include "simulator_fixture.h"
#include "support/event_pump.h"

namespace qc::device {
namespace {

using test::RgbPicture;
using test::SimulatorHub;

// The view's queue as the stream thread sees it, counting what the thread did with it.
class CountingInput : public StreamInputSource {
 public:
  void push(DeviceInput input) { queue_.push(std::move(input)); }
  std::vector<std::string> take_emulator_messages() override { return queue_.take_emulator_messages(); }
  std::vector<std::string> take_simulator_messages(const std::optional<ScreenGeometry>& screen) override {
    auto out = queue_.take_simulator_messages(screen);
    taken_ += out.size();
    return out;
  }
  void discard() override {
    queue_.discard();
    discards_ += 1;
  }
  int discards() const { return discards_.load(); }
  // Pushed, then seen discarded by the thread (the queue was emptied with nothing sent).
  bool discarded_since(int discards) const { return discards_.load() > discards + 1; }

 private:
  DeviceInputQueue queue_;
  std::atomic<int> discards_{0};
  std::atomic<std::size_t> taken_{0};
};

constexpr SimulatorTimings kFast{std::chrono::seconds(15), std::chrono::seconds(15), std::chrono::milliseconds(200),
                                 std::chrono::milliseconds(200)};

class SimulatorStream : public test::SessionTest<CountingInput> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qc::test::TempDir;
    // Six pictures of ffmpeg's test pattern, and one marked picture: a white box at its top
    // left and a red one at its bottom left, so that every turn and flip shows.
    test::ffmpeg("-f lavfi -i testsrc2=size=180x320:rate=30 -frames:v 6 -q:v 4 " + (*dir_ / "f%02d.jpg").string());
    test::ffmpeg("-f lavfi -i color=c=black:size=96x160,drawbox=x=0:y=0:w=32:h=32:c=white:t=fill,"
                 "drawbox=x=0:y=128:w=32:h=32:c=red:t=fill -frames:v 1 -q:v 2 " +
                 (*dir_ / "marked.jpg").string());
    references_ = new std::vector<RgbPicture>;
    for (int i = 1; i <= 6; ++i)
      if (auto p = test::djpeg(*dir_ / ("f0" + std::to_string(i) + ".jpg"))) references_->push_back(*p);
  }
  static void TearDownTestSuite() {
    delete references_;
    delete dir_;
  }

  static std::string frames_script(const std::string& screen = "") {
    std::string frames;
    for (int i = 1; i <= 6; ++i) frames += (i > 1 ? "," : "") + std::string("\"") + (*dir_ / ("f0" + std::to_string(i) + ".jpg")).string() + "\"";
    return R"({"simulator":{"frames":[)" + frames + "]" + (screen.empty() ? "" : ",\"screen\":" + screen) + "}}";
  }
  static std::string marked_script() {
    return R"({"simulator":{"frames":[")" + (*dir_ / "marked.jpg").string() + R"("]}})";
  }

  void SetUp() override {
    ASSERT_EQ(references_->size(), 6u) << "ffmpeg or djpeg is missing";
    qc::test::ensure_app();
    hub_ = std::make_unique<SimulatorHub>(frames_script());
    ASSERT_NE(hub_->port(), 0) << hub_->errors();
    ASSERT_FALSE(hub_->ws_missing()) << "the ws test peer is missing";
    open_context(hub_->host());
  }

  void start(const std::string& device, SimulatorTimings timings = kFast) {
    context_.device_id = device;
    thread_ = std::thread([this, encoded = percent_encode(device), timings] {
      run_simulator_stream(context_, encoded, timings);
    });
  }
  void stop() {
    context_.control->stop = true;
    thread_.join();
  }

  bool saw(StreamEvent::Kind kind, StreamState state, const std::optional<std::string>& message) {
    for (auto& e : events_)
      if (e.kind == kind && e.status.state == state && e.status.message == message) return true;
    return false;
  }
  bool wait_for(StreamEvent::Kind kind, StreamState state, const std::optional<std::string>& message,
                int ms = 60000) {
    return qc::test::pump_until([&] { return saw(kind, state, message); }, ms);
  }
  bool wait_lines(const std::string& prefix, std::size_t n, int ms = 60000) {
    return qc::test::pump_until([&] { return hub_->lines(prefix).size() >= n; }, ms);
  }
  // Frames taken from the slot until one satisfies `match`.
  template <class F>
  bool wait_frame(F&& match, int ms = 60000) {
    bool matched = false;
    return qc::test::pump_until([&] {
      if (matched) return true;
      auto f = context_.control->frame.take();
      return matched = f && match(*f);
    }, ms);
  }

  static qc::test::TempDir* dir_;
  static std::vector<RgbPicture>* references_;
  std::unique_ptr<SimulatorHub> hub_;
};
qc::test::TempDir* SimulatorStream::dir_ = nullptr;
std::vector<RgbPicture>* SimulatorStream::references_ = nullptr;

TEST_F(SimulatorStream, FramesDecodeAsLibjpegTurboDecodesThemAndTheScreenAndInputGoLive) {
  start("sim");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Live, std::nullopt));
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  EXPECT_EQ(events_.front().kind, StreamEvent::Kind::VideoStatus);
  EXPECT_EQ(events_.front().status.state, StreamState::Connecting);
  // Every frame the view takes is one of the pictures, byte for byte; the stream moves on.
  std::vector<bool> seen(references_->size());
  int distinct = 0;
  ASSERT_TRUE(wait_frame([&](const Frame& f) {
    EXPECT_EQ(f.image().constBits(), f.pixels.get());  // the view's image is the decoder's buffer
    bool known = false;
    for (std::size_t i = 0; i < references_->size(); ++i)
      if (test::same_pixels(f, (*references_)[i])) {
        known = true;
        if (!seen[i]) ++distinct;
        seen[i] = true;
      }
    EXPECT_TRUE(known) << f.width << "x" << f.height;
    return !known || distinct >= 3;
  }));
  EXPECT_GE(distinct, 3);
  // The helper's screen, reported once; a portrait screen leaves the frames as they are.
  ASSERT_TRUE(context_.control->screen());
  EXPECT_EQ(*context_.control->screen(), (ScreenGeometry{390, 844, Orientation::Portrait}));
  int screens = 0;
  for (auto& e : events_) screens += e.kind == StreamEvent::Kind::Screen;
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(hub_->lines("GET "), std::vector<std::string>{"GET /vendor/serve-sim/helper/sim/stream.mjpeg"});
  EXPECT_EQ(hub_->lines("UPGRADE "), std::vector<std::string>{"UPGRADE /vendor/serve-sim/helper/ws?device=sim"});
}

TEST_F(SimulatorStream, TheIdIsPercentEncodedInBothPathsAndALinkedMachinesKeyGoesWithBoth) {
  context_.endpoint.token = "c0ffee";
  start("my phone/1");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  ASSERT_TRUE(wait_lines("GET ", 1));
  EXPECT_EQ(hub_->lines("GET ")[0], "GET /vendor/serve-sim/helper/my%20phone%2F1/stream.mjpeg authorization=Bearer c0ffee");
  EXPECT_EQ(hub_->lines("UPGRADE ")[0], "UPGRADE /vendor/serve-sim/helper/ws?device=my%20phone%2F1 authorization=Bearer c0ffee");
  stop();
  // A key with a line break would add a header of its own to the request: refused before it is sent.
  auto channel = std::make_shared<VideoChannel>();
  read_mjpeg_stream({hub_->host(), "", std::string("k\r\nX-Injected: 1")}, "sim", std::make_shared<std::atomic<bool>>(false),
                    channel);
  const auto messages = channel->take_all();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, VideoMessage::Kind::Failed);
  EXPECT_EQ(messages[0].data, "invalid HTTP header value for Authorization");
}

TEST_F(SimulatorStream, GarbageAndImagesThatDontDecodeAreSkipped) {
  start("garbage");
  ASSERT_TRUE(wait_frame([&](const Frame& f) { return test::same_pixels(f, (*references_)[0]); }));
  EXPECT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Live, std::nullopt));
}

TEST_F(SimulatorStream, FramesTurnWithTheOrientationThatTheSimulatorReports) {
  hub_->set_script(marked_script());
  const auto marked = test::djpeg(*dir_ / "marked.jpg");
  ASSERT_TRUE(marked);
  start("rotating");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  ASSERT_TRUE(wait_frame([&](const Frame& f) { return test::same_pixels(f, *marked); }));
  // Each rotation steps the helper's orientation on; the frames then turn with it.
  struct Step {
    Orientation orientation;
    int turns;
  } steps[] = {{Orientation::LandscapeLeft, 1},
               {Orientation::PortraitUpsideDown, 2},
               {Orientation::LandscapeRight, 3},
               {Orientation::Portrait, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.orientation));
    input_->push({DeviceInput::Rotate{}});
    ASSERT_TRUE(qc::test::pump_until([&] {
      auto screen = context_.control->screen();
      return screen && screen->orientation == s.orientation;
    }));
    const RgbPicture expected = test::turned(*marked, s.turns);
    EXPECT_TRUE(wait_frame([&](const Frame& f) { return test::same_pixels(f, expected); }));
  }
  EXPECT_EQ(hub_->lines("input 7 "),
            (std::vector<std::string>{R"(input 7 {"orientation":"landscape_left"})",
                                      R"(input 7 {"orientation":"portrait_upside_down"})",
                                      R"(input 7 {"orientation":"landscape_right"})",
                                      R"(input 7 {"orientation":"portrait"})"}));
}

TEST_F(SimulatorStream, ALandscapeShapedScreenLeavesTheFramesAsDecoded) {
  hub_->set_script(R"({"simulator":{"frames":[")" + (*dir_ / "marked.jpg").string() +
                   R"("],"screen":{"width":844,"height":390,"orientation":"landscape_left"}}})");
  const auto marked = test::djpeg(*dir_ / "marked.jpg");
  ASSERT_TRUE(marked);
  start("wide");
  ASSERT_TRUE(qc::test::pump_until([&] { return context_.control->screen().has_value(); }));
  EXPECT_EQ(context_.control->screen()->orientation, Orientation::LandscapeLeft);
  // Frames decoded after the screen was known are still upright as decoded.
  ASSERT_TRUE(wait_frame([&](const Frame& f) { return test::same_pixels(f, *marked); }));
}

TEST_F(SimulatorStream, InputReachesTheHelperAsItsMessages) {
  start("typing");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  ASSERT_TRUE(qc::test::pump_until([&] { return context_.control->screen().has_value(); }));
  const std::vector<DeviceInput> inputs = {
      {DeviceInput::Touch{0.25f, 0.75f, TouchPhase::Begin}},
      {DeviceInput::Touch{0.1f, 1.0f, TouchPhase::Move}},
      {DeviceInput::Touch{0.1f, 1.0f, TouchPhase::End}},
      {DeviceInput::Key{"a", std::string("a"), false, false}},
      {DeviceInput::Key{"enter", std::string("\r"), false, false}},
      {DeviceInput::Key{"f5", std::nullopt, false, false}},
      {DeviceInput::Text{"Hi!"}},
      {DeviceInput::Button{HardwareButton::Home}},
      {DeviceInput::Button{HardwareButton::Back}},
      {DeviceInput::Button{HardwareButton::Recents}},
      {DeviceInput::Rotate{}},
  };
  for (const auto& i : inputs) input_->push(i);
  const std::vector<std::string> expected = {
      R"(input 3 {"type":"begin","x":0.25,"y":0.75})",
      R"(input 3 {"type":"move","x":0.10000000149011612,"y":1.0})",
      R"(input 3 {"type":"end","x":0.10000000149011612,"y":1.0})",
      R"(input 6 {"type":"down","usage":4})",
      R"(input 6 {"type":"up","usage":4})",
      R"(input 6 {"type":"down","usage":40})",
      R"(input 6 {"type":"up","usage":40})",
      R"(input 6 {"type":"down","usage":225})",
      R"(input 6 {"type":"down","usage":11})",
      R"(input 6 {"type":"up","usage":11})",
      R"(input 6 {"type":"up","usage":225})",
      R"(input 6 {"type":"down","usage":12})",
      R"(input 6 {"type":"up","usage":12})",
      R"(input 6 {"type":"down","usage":225})",
      R"(input 6 {"type":"down","usage":30})",
      R"(input 6 {"type":"up","usage":30})",
      R"(input 6 {"type":"up","usage":225})",
      R"(input 4 {"button":"home"})",
      R"(input 4 {"button":"app_switcher"})",
      R"(input 7 {"orientation":"landscape_left"})",
  };
  ASSERT_TRUE(wait_lines("input ", expected.size())) << hub_->log().size();
  EXPECT_EQ(hub_->lines("input "), expected);
  // Once the helper reports landscape_left, a touch is turned back into the device's own frame.
  ASSERT_TRUE(qc::test::pump_until([&] { return context_.control->screen()->orientation == Orientation::LandscapeLeft; }));
  input_->push({DeviceInput::Touch{0.25f, 0.75f, TouchPhase::Begin}});
  ASSERT_TRUE(wait_lines("input 3 ", 4));
  EXPECT_EQ(hub_->lines("input 3 ").back(), R"(input 3 {"type":"begin","x":0.75,"y":0.75})");
}

TEST_F(SimulatorStream, InputIsDiscardedWhileTheSimulatorSaysItIsUnavailable) {
  start("unavailable");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Connecting, std::string(kInputUnavailableText)));
  ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Live, std::nullopt));
  EXPECT_FALSE(saw(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  const int before = input_->discards();
  input_->push({DeviceInput::Text{"lost"}});
  ASSERT_TRUE(qc::test::pump_until([&] { return input_->discarded_since(before); }));
  EXPECT_TRUE(hub_->lines("input ").empty());
}

TEST_F(SimulatorStream, ALostInputSocketIsRetriedWithoutEndingTheSession) {
  start("input-close");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Connecting, std::string(kInputClosedText)));
  ASSERT_TRUE(wait_lines("UPGRADE ", 3));
  EXPECT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Live, std::nullopt));
  EXPECT_EQ(hub_->lines("GET ").size(), 1u);  // the video kept its one connection
}

TEST_F(SimulatorStream, VideoFailuresReconnectAfterAPauseWithTheirText) {
  struct Case {
    const char* device;
    std::string text;
  } cases[] = {
      {"status-404", "stream 404"},
      {"hugehead", "stream response head too large"},
      {"close", "video stream ended"},
      {"silent", std::string(kVideoStalledText)},
  };
  SimulatorTimings timings = kFast;
  timings.video_stall = std::chrono::milliseconds(1500);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::string path = "GET /vendor/serve-sim/helper/" + std::string(c.device) + "/stream.mjpeg";
    const auto start_at = std::chrono::steady_clock::now();
    start(c.device, timings);
    ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Connecting, c.text));
    EXPECT_TRUE(saw(StreamEvent::Kind::InputStatus, StreamState::Connecting, c.text));
    ASSERT_TRUE(wait_lines(path, 2));  // a new session
    EXPECT_FALSE(saw(StreamEvent::Kind::VideoStatus, StreamState::Failed, c.text));
    if (std::string(c.device) == "silent") {
      EXPECT_GE(std::chrono::steady_clock::now() - start_at, timings.video_stall);
    }
    stop();
    context_.control->stop = false;
    events_.clear();
  }
}

TEST_F(SimulatorStream, NoVideoFailsAndNothingReconnectsUntilTheViewAsks) {
  SimulatorTimings timings = kFast;
  timings.no_video = std::chrono::milliseconds(1500);
  const auto start_at = std::chrono::steady_clock::now();
  start("undecodable", timings);
  ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Failed, std::string(kNoVideoText)));
  EXPECT_GE(std::chrono::steady_clock::now() - start_at, timings.no_video);
  EXPECT_TRUE(saw(StreamEvent::Kind::InputStatus, StreamState::Connecting, std::string(kNoVideoText)));
  EXPECT_TRUE(context_.control->frame.empty());
  // Idle: five looks at the queue later there is still one video request, and both are closed.
  const int idle_from = input_->discards();
  ASSERT_TRUE(qc::test::pump_until([&] { return input_->discards() >= idle_from + 5; }));
  EXPECT_EQ(hub_->lines("GET ").size(), 1u);
  ASSERT_TRUE(wait_lines("closed /vendor/serve-sim/helper/undecodable/stream.mjpeg", 1));
  ASSERT_TRUE(wait_lines("input closed undecodable", 1));
  context_.control->generation += 1;  // Reconnect
  ASSERT_TRUE(wait_lines("GET ", 2));
}

TEST_F(SimulatorStream, ReconnectAndPauseTearBothConnectionsDownAndStartAfresh) {
  start("sim");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::InputStatus, StreamState::Live, std::nullopt));
  context_.control->generation += 1;  // Reconnect: a new session at once
  ASSERT_TRUE(wait_lines("GET ", 2));
  ASSERT_TRUE(wait_lines("UPGRADE ", 2));
  ASSERT_TRUE(wait_lines("closed ", 1));
  context_.control->active = false;  // hidden: nothing stays connected
  ASSERT_TRUE(wait_lines("closed ", 2));
  ASSERT_TRUE(wait_lines("input closed sim", 2));
  context_.control->active = true;
  ASSERT_TRUE(wait_lines("GET ", 3));
}

TEST_F(SimulatorStream, AHubThatGoesAwayIsRetriedWithTheSystemsText) {
  start("sim");
  ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Live, std::nullopt));
  hub_->kill();
  ASSERT_TRUE(wait_for(StreamEvent::Kind::VideoStatus, StreamState::Connecting, std::string("Connection refused")));
  EXPECT_TRUE(saw(StreamEvent::Kind::InputStatus, StreamState::Connecting, std::string("Connection refused")));
  // It keeps trying: refused again after the pause.
  const auto refusals = [&] {
    int n = 0;
    for (auto& e : events_)
      n += e.kind == StreamEvent::Kind::VideoStatus && e.status.message == std::optional<std::string>("Connection refused");
    return n;
  };
  EXPECT_TRUE(qc::test::pump_until([&] { return refusals() >= 2; }));
}

// The names of this process's threads.
std::vector<std::string> thread_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  return names;
}

TEST_F(SimulatorStream, AnIosDevicesStreamThreadRunsTheSimulatorStream) {
  context_.device_id = "dispatched";
  ASSERT_TRUE(start_device_stream(context_, Platform::Ios));
  ASSERT_TRUE(wait_lines("GET /vendor/serve-sim/helper/dispatched/stream.mjpeg", 1));
  const auto names = thread_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "device-stream"), names.end());
  context_.control->stop = true;
  EXPECT_TRUE(qc::test::pump_until([&] {
    const auto now = thread_names();
    return std::find(now.begin(), now.end(), "device-stream") == now.end();
  }));
}

TEST(IosScreenConfig, ReadsTheHelpersScreenRecord) {
  struct Case {
    const char* text;
    std::optional<std::string> error;
    float width = 0, height = 0;
    const char* orientation = "";
    bool unavailable = false;
  } cases[] = {
      {R"({"width":390,"height":844.5,"orientation":"portrait"})", std::nullopt, 390, 844.5f, "portrait", false},
      {R"({"orientation":"sideways","inputUnavailable":true,"height":1,"width":2,"extra":[1,{"width":3}]})",
       std::nullopt, 2, 1, "sideways", true},
      {R"({"width":1,"height":2,"orientation":"portrait","extra":1,"extra":2})", std::nullopt, 1, 2, "portrait", false},
      {R"({"width":1,"orientation":"portrait"})", "missing field `height`"},
      {R"({"width":1,"width":2,"height":2,"orientation":"portrait"})", "duplicate field `width`"},
      {R"({"width":"1","height":2,"orientation":"portrait"})", "invalid type"},
      {R"(not json)", "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = parse_ios_screen_config(c.text);
    if (c.error) {
      ASSERT_FALSE(read);
      EXPECT_NE(read.error().text().find(*c.error), std::string::npos) << read.error().text();
      continue;
    }
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read->width, c.width);
    EXPECT_EQ(read->height, c.height);
    EXPECT_EQ(read->orientation, c.orientation);
    EXPECT_EQ(read->input_unavailable, c.unavailable);
  }
  EXPECT_EQ(screen_orientation_from_name("landscape_right"), Orientation::LandscapeRight);
  EXPECT_EQ(screen_orientation_from_name("Portrait"), std::nullopt);
}

}  // namespace
}  // namespace qc::device
