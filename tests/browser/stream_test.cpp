// The frame stream against a scripted websocket peer: the cadence of its loop (one Disconnected,
// 500 ms retries, an instant reconnect after a close, nothing held while inactive), input out at
// once, frames coalesced into one slot, the daemon's notices as events, and bad input dropped
// with the connection kept and the memory flat.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>

#include <fstream>
#include <thread>

#include "browser/browser_stream.h"
#include "browser/frame_decode.h"
#include "browser/stream_fixture.h"
#include "jobs/jobs.h"

namespace qc::browser {
namespace {

using namespace std::chrono_literals;
using Kind = BrowserEvent::Kind;
using test::Events;
using test::SocketDir;
using test::StreamPeer;

// The process's peak resident memory so far, in KiB.
long peak_rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

class Stream : public ::testing::Test {
 protected:
  void SetUp() override {
    qc::test::ensure_app();
    ASSERT_NE(peer.port(), 0) << peer.errors();
  }
  void TearDown() override {
    session.reset();
    jobs.wait_idle();  // the stream's thread ended
  }
  // A session over the socket folder, shown.
  void start(bool with_daemon = true) {
    if (with_daemon) {
      sock.alive();
      sock.port(peer.port());
    }
    session = start_browser_stream(jobs, sock.session(), events.sender(), sock.config());
    session->set_active(true);
  }
  bool connected(int n) {
    auto c = peer.wait_for("connected", 5000);
    return c && (*c)["n"].get<int>() == n;
  }

  jobs::Jobs jobs;
  StreamPeer peer;
  SocketDir sock;
  Events events;
  std::unique_ptr<BrowserSession> session;
};

TEST_F(Stream, WithoutTheToolOnlyNotInstalled) {
  StreamConfig none = sock.config();
  none.tool.reset();
  session = start_browser_stream(jobs, sock.session(), events.sender(), none);
  EXPECT_FALSE(session->tool());
  ASSERT_TRUE(events.wait(Kind::NotInstalled));
  session->set_active(true);
  session->send_input("{}");
  qc::test::pump_until([] { return false; }, 300);
  EXPECT_EQ(events.list.size(), 1u);
}

TEST_F(Stream, UnreachableSendsOneDisconnectedThenRetriesEvery500ms) {
  start(false);
  ASSERT_TRUE(events.wait(Kind::Disconnected, 1, 1000));
  qc::test::pump_until([] { return false; }, 1200);
  EXPECT_EQ(events.count(Kind::Disconnected), 1u);

  // The daemon answers from now on: the next try, at most 500 ms away, connects.
  sock.alive();
  sock.port(peer.port());
  QElapsedTimer t;
  t.start();
  auto c = peer.wait_for("connected", 3000);
  ASSERT_TRUE(c);
  EXPECT_LT(t.elapsed(), 800);
  EXPECT_EQ((*c)["path"], "/?maxFps=30");
  EXPECT_EQ(events.count(Kind::Disconnected), 1u);

  // A daemon that refuses the handshake is asked again every 500 ms, quietly.
  peer.command({{"refuse", true}});
  peer.command({{"close", true}});
  qc::test::pump_until([] { return false; }, 2100);
  peer.command({{"accept", true}});
  const std::size_t tries = peer.count("refused");
  EXPECT_GE(tries, 3u);
  EXPECT_LE(tries, 6u);
  EXPECT_EQ(events.count(Kind::Disconnected), 1u);
  EXPECT_TRUE(peer.wait_for("connected", 2000));
}

TEST_F(Stream, AClosedConnectionIsMadeAgainAtOnce) {
  start();
  ASSERT_TRUE(connected(1));
  peer.command({{"close", true}});
  ASSERT_TRUE(peer.wait_for("closed", 2000));
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(connected(2));
  EXPECT_LT(t.elapsed(), 450);  // below the 500 ms retry
  EXPECT_EQ(events.count(Kind::Disconnected), 0u);
}

// A daemon that accepts and drops every connection was asked again at once, thousands of times a
// second: each loss in a row now waits twice as long, up to a cap, and a good frame starts over.
TEST_F(Stream, ConnectionsLostInARowWaitLongerEachTimeUntilAGoodFrame) {
  start();
  ASSERT_TRUE(connected(1));
  peer.command({{"drop", true}});
  peer.command({{"close", true}});
  qc::test::pump_until([] { return false; }, 3000);
  std::size_t tries = 0;
  while (peer.wait_for("connected", 0)) ++tries;
  EXPECT_GE(tries, 4u);  // at once, then after 100, 200, 400, 800 ms, 1.6 s
  EXPECT_LE(tries, 8u);
  peer.command({{"accept", true}});
  ASSERT_TRUE(peer.wait_for("connected", 6000));
  peer.send(test::frame_message(test::base64(test::jpeg(64, 48)), 64, 48));
  ASSERT_TRUE(events.wait(Kind::FrameReady));
  // After the good frame, the next loss is made good at once again.
  peer.command({{"close", true}});
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(peer.wait_for("connected", 2000));
  EXPECT_LT(t.elapsed(), 450);
  EXPECT_EQ(events.count(Kind::Disconnected), 0u);
}

TEST_F(Stream, InputGoesOutAtOnceAndIsDiscardedWhileInactive) {
  start();
  ASSERT_TRUE(connected(1));
  QElapsedTimer t;
  t.start();
  session->send_input(R"({"n":1})");
  auto text = peer.wait_for("text", 2000);
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)["data"], R"({"n":1})");
  EXPECT_LT(t.elapsed(), 400);  // not held for a poll

  session->set_active(false);
  ASSERT_TRUE(peer.wait_for("closed", 1000));
  session->send_input(R"({"n":2})");
  qc::test::pump_until([] { return false; }, 400);
  session->set_active(true);
  ASSERT_TRUE(connected(2));
  session->send_input(R"({"n":3})");
  text = peer.wait_for("text", 2000);
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)["data"], R"({"n":3})");
  EXPECT_EQ(peer.count("text"), 0u);
}

TEST_F(Stream, FramesShareOneSlotWithOneWakeUp) {
  start();
  ASSERT_TRUE(connected(1));
  peer.command({{"send_many", json::Value::array({test::frame_message(320, 200), test::frame_message(640, 400)})}});
  ASSERT_TRUE(events.wait(Kind::FrameReady));
  qc::test::pump_until([] { return false; }, 300);
  EXPECT_EQ(events.count(Kind::FrameReady), 1u);
  auto frame = session->take_latest_frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->image.size(), QSize(640, 400));
  EXPECT_EQ(frame->image.format(), QImage::Format_RGB32);
  EXPECT_EQ(frame->device_width, 640.0f);
  EXPECT_EQ(frame->serial, 2u);
  EXPECT_NEAR(qRed(frame->image.pixel(10, 10)), 30, 3);
  EXPECT_NEAR(qBlue(frame->image.pixel(10, 10)), 200, 3);
  EXPECT_FALSE(session->take_latest_frame());
  // The slot is empty again: the next frame wakes the panel again.
  peer.send(test::frame_message(100, 100));
  EXPECT_TRUE(events.wait(Kind::FrameReady, 2));
}

TEST_F(Stream, TheDaemonsNoticesBecomeEventsButTheProgramsOwnEchoesDoNot) {
  start();
  ASSERT_TRUE(connected(1));
  session->shared()->pending_commands.add("back");
  peer.command({{"send_many", json::Value::array({R"({"type":"status","connected":true,"engine":"chrome"})",
                                                  R"({"type":"url","url":"http://127.0.0.1:1/a"})",
                                                  R"({"type":"command","action":"back","id":"r1"})",
                                                  R"({"type":"command","action":"back","id":"r2"})",
                                                  R"({"type":"status","connected":false})"})}});
  ASSERT_TRUE(qc::test::pump_until([&] { return events.list.size() >= 4; }, 60000));
  ASSERT_EQ(events.list.size(), 4u);
  EXPECT_EQ(events.list[0], (BrowserEvent{Kind::Status, true, {}}));
  EXPECT_EQ(events.list[1], (BrowserEvent{Kind::Url, false, "http://127.0.0.1:1/a"}));
  EXPECT_EQ(events.list[2], (BrowserEvent{Kind::Command, false, "back"}));
  EXPECT_EQ(events.list[3], (BrowserEvent{Kind::Status, false, {}}));
}

// A picture's header claiming another size: the SOF marker's height and width.
std::string with_declared_size(std::string jpeg, int width, int height) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (std::uint8_t(jpeg[i]) == 0xff && (std::uint8_t(jpeg[i + 1]) == 0xc0 || std::uint8_t(jpeg[i + 1]) == 0xc2)) {
      jpeg[i + 5] = char(height >> 8);
      jpeg[i + 6] = char(height & 0xff);
      jpeg[i + 7] = char(width >> 8);
      jpeg[i + 8] = char(width & 0xff);
      break;
    }
  return jpeg;
}

TEST(FrameDecoder, DropsWhatIsNotASmallEnoughJpeg) {
  FrameDecoder d;
  const std::string good = test::jpeg(64, 48);
  ASSERT_TRUE(d.decode_jpeg(good, kMaxFrameSide));
  EXPECT_EQ(d.decode_jpeg(good, kMaxFrameSide)->size(), QSize(64, 48));
  EXPECT_FALSE(d.decode_jpeg(with_declared_size(good, 20000, 48), kMaxFrameSide));
  EXPECT_FALSE(d.decode_jpeg(with_declared_size(good, 64, 16385), kMaxFrameSide));
  EXPECT_FALSE(d.decode_jpeg(good.substr(0, good.size() / 2), kMaxFrameSide));
  EXPECT_FALSE(d.decode_jpeg("", kMaxFrameSide));
  EXPECT_FALSE(d.decode("not base64!", kMaxFrameSide));
}

TEST_F(Stream, BadInputIsDroppedAndTheConnectionStays) {
  start();
  ASSERT_TRUE(connected(1));
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const std::string jpeg = test::jpeg(64, 48);
  const std::vector<std::string> bad = {
      "{not json",
      R"({"type":"frame","data":["x"],"metadata":{"deviceWidth":1,"deviceHeight":1}})",
      R"({"type":"frame","data":"AA==","metadata":{"deviceWidth":true,"deviceHeight":1}})",
      R"({"type":"status","connected":1})",
      R"({"type":"url","url":null})",
      test::frame_message(test::base64(png.toStdString()), 32, 32),
      test::frame_message("", 32, 32),
      test::frame_message(test::base64(with_declared_size(jpeg, 20000, 20000)), 20000, 20000),
      test::frame_message(test::base64(jpeg.substr(0, 100)), 64, 48),
      test::frame_message("QUJD\n", 64, 48),
      "\xff\xfe not text",
  };
  peer.command({{"send_many", json::Value(bad)}});
  peer.send(test::frame_message(test::base64(jpeg), 64, 48));
  ASSERT_TRUE(events.wait(Kind::FrameReady));
  EXPECT_EQ(events.list.size(), 1u);
  EXPECT_EQ(session->take_latest_frame()->image.size(), QSize(64, 48));
  EXPECT_EQ(peer.count("closed"), 0u);

  // A message beyond 64 MiB ends the connection before it is read; the loop connects again.
  const long before = peak_rss_kib();
  peer.command({{"send_huge", 100 << 20}});
  ASSERT_TRUE(connected(2));
  peer.send(test::frame_message(test::base64(jpeg), 64, 48));
  ASSERT_TRUE(events.wait(Kind::FrameReady, 2));
  EXPECT_LT(peak_rss_kib() - before, 32 * 1024) << "peak memory grew by KiB";
  EXPECT_EQ(events.count(Kind::Disconnected), 0u);
}

TEST_F(Stream, DroppingTheSessionEndsItsThread) {
  start();
  ASSERT_TRUE(connected(1));
  QElapsedTimer t;
  t.start();
  session.reset();
  ASSERT_TRUE(peer.wait_for("closed", 2000));
  jobs.wait_idle();
  EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(Stream, AGoneReceiverEndsTheThread) {
  start();
  ASSERT_TRUE(connected(1));
  events.close();
  session->send_input("{}");  // wakes the thread, which finds nobody listening
  ASSERT_TRUE(peer.wait_for("closed", 2000));
}

}  // namespace
}  // namespace qc::browser
