#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "device/stream/frame_header.h"
#include "device/stream/stream_control.h"
#include "device/stream/stream_endpoint.h"
#include "support/event_pump.h"

namespace qc::device {
namespace {

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += char(v);
  return s;
}
std::string semu(int version, int flags, std::string rest) {
  return "SEMU" + bytes({version, flags}) + std::string(10, '\x7f') + rest;
}

TEST(FrameHeader, SplitsOnlyAVersionOneHeaderWithDataBehindIt) {
  const std::string p_slice = bytes({0, 0, 0, 1, 0x41, 0x9a});
  const std::string idr = bytes({0, 0, 0, 1, 0x65, 0x88});
  struct Case {
    const char* name;
    std::string message;
    std::size_t data_offset;  // where the decoder's data starts
    bool keyframe;
    bool has_header;
  } cases[] = {
      {"header, keyframe flag", semu(1, 1, p_slice), 16, true, true},
      {"header, no flag although the data is an IDR", semu(1, 0, idr), 16, false, true},
      {"flags 0x02: not a keyframe", semu(1, 2, idr), 16, false, true},
      {"flags 0x03: a keyframe", semu(1, 3, p_slice), 16, true, true},
      {"exactly 16 bytes: fed whole", semu(1, 1, ""), 0, false, false},
      {"17 bytes: a header and one byte", semu(1, 1, "x"), 16, true, true},
      {"version 2: fed whole, its IDR found", semu(2, 1, idr), 0, true, false},
      {"version 2 without IDR", semu(2, 1, p_slice), 0, false, false},
      {"no magic: an IDR", idr, 0, true, false},
      {"no magic: a P slice", p_slice, 0, false, false},
      {"lower-case magic", "semu" + semu(1, 1, p_slice).substr(4), 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoChunk chunk = split_frame_header(c.message);
    EXPECT_EQ(chunk.data, std::string_view(c.message).substr(c.data_offset));
    EXPECT_EQ(chunk.keyframe, c.keyframe);
    EXPECT_EQ(chunk.has_header, c.has_header);
  }
}

TEST(FrameHeader, ContainsIdrFindsType5AfterEitherStartCode) {
  struct Case {
    std::string data;
    bool idr;
  } cases[] = {
      {bytes({0, 0, 0, 1, 0x65, 0}), true},
      {bytes({0, 0, 1, 0x65, 0}), true},
      {bytes({0, 0, 1, 0x41, 0}), false},
      {bytes({0, 0, 1}), false},                // 3 bytes never do
      {bytes({0, 0, 1, 0x65}), true},           // the header as the last byte
      {bytes({0, 0, 1, 0x65, 0x00}), true},
      {bytes({0x65, 0x65, 0x65, 0x65}), false}, // no start code
      {bytes({0, 0, 1, 0x67, 0x42, 0, 0, 1, 0x68, 0xce, 0, 0, 0, 1, 0x65, 0x88}), true},  // SPS, PPS, IDR
      {bytes({0, 0, 0, 1, 0x09, 0xf0, 0, 0, 0, 1, 0x41, 0x9a}), false},                 // AUD, P slice
      {bytes({0, 0, 1, 0x25, 0}), true},        // nal_ref_idc bits do not matter
      {bytes({0, 0, 1, 0x45, 0}), true},
      {bytes({0, 0, 0, 0, 1, 0x65, 1}), true},  // a longer run of zeros
      {std::string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    EXPECT_EQ(contains_idr(c.data), c.idr);
  }
}

TEST(PercentEncode, KeepsUnreservedBytesAndEncodesEveryOtherByte) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"emulator-5554", "emulator-5554"},
      {"Pixel_8.API~35", "Pixel_8.API~35"},
      {"a b/c", "a%20b%2Fc"},
      {"é", "%C3%A9"},
      {"?&=#%", "%3F%26%3D%23%25"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
}

struct EventLog {
  EventLog() {
    qc::test::ensure_app();
    receiver = std::make_unique<process::BatchReceiver<StreamEvent>>([this](std::vector<StreamEvent>&& batch) {
      for (auto& e : batch) events.push_back(std::move(e));
    });
  }
  StreamEventSender sender() const { return receiver->sender(); }
  std::vector<StreamEvent::Kind> kinds() {
    qc::test::pump_until([] { return false; }, 50);
    std::vector<StreamEvent::Kind> out;
    for (auto& e : events) out.push_back(e.kind);
    return out;
  }
  std::unique_ptr<process::BatchReceiver<StreamEvent>> receiver;
  std::vector<StreamEvent> events;
};

Frame frame_of(int w, int h) { return *stream::wrap_frame(stream::make_pixels(w, h), std::size_t(w) * h * 4, w, h); }

TEST(StreamControl, TheSlotKeepsTheNewestAndOnlyTheFirstPutWakesTheView) {
  EventLog log;
  StreamControl control;
  const Frame a = frame_of(2, 2), b = frame_of(2, 2);
  control.put_frame(a, log.sender());
  control.put_frame(b, log.sender());
  EXPECT_EQ(log.kinds(), std::vector{StreamEvent::Kind::FrameReady});
  EXPECT_EQ(control.frame.take()->id, b.id);
  control.put_frame(a, log.sender());
  EXPECT_EQ(log.kinds().size(), 2u);
}

TEST(StreamControl, ScreenIsSentWhenNewOrChangedAndANanAlwaysChanges) {
  EventLog log;
  StreamControl control;
  EXPECT_FALSE(control.screen());
  control.set_screen(1080, 1920, Orientation::Portrait, log.sender());
  control.set_screen(1080, 1920, Orientation::Portrait, log.sender());
  EXPECT_EQ(log.kinds().size(), 1u);
  control.set_screen(1080, 1920, Orientation::LandscapeLeft, log.sender());
  control.set_screen(1080, 1080, Orientation::LandscapeLeft, log.sender());
  EXPECT_EQ(log.kinds().size(), 3u);
  control.set_screen(NAN, 1080, Orientation::LandscapeLeft, log.sender());
  control.set_screen(NAN, 1080, Orientation::LandscapeLeft, log.sender());
  EXPECT_EQ(log.kinds().size(), 5u);
  ASSERT_EQ(log.events[2].kind, StreamEvent::Kind::Screen);
  EXPECT_EQ(log.events[2].screen.width, 1080);
  EXPECT_EQ(log.events[2].screen.height, 1080);
  EXPECT_EQ(log.events[2].screen.orientation, Orientation::LandscapeLeft);
  EXPECT_TRUE(std::isnan(control.screen()->width));
}

}  // namespace
}  // namespace qc::device
