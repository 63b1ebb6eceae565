// A device's picture on its way to the screen: the converter's BGRA buffer (OpenH264's picture of
// a clip libx264 encoded, turned to BGRA by libyuv) goes through the stream's latest-frame slot to
// the shared viewport, whose texture is made from that same buffer.
#include <gtest/gtest.h>

#include <variant>

#include "device/stream/h264_decoder.h"
#include "device/stream/stream_control.h"
#include "device/stream/stream_fixture.h"
#include "stream/rotate.h"
#include "support/temp_dir.h"
#include "ui/stream/frame_source.h"
#include "viewport_scene.h"

namespace qc::ui {
namespace {

TEST(DeviceFrame, TheViewportDrawsTheConvertersOwnBuffer) {
  qc::test::TempDir dir;
  // One colour, so that the drawn picture can be compared with the frame's own pixel.
  const auto clip = device::test::make_clip(dir.path(), 180, 320, 2, 1, "baseline", "color=c=0x3070c0");
  ASSERT_FALSE(clip.empty()) << "ffmpeg with libx264 is missing";
  auto decoder = device::H264Decoder::create();
  ASSERT_TRUE(decoder) << decoder.error().text();

  device::StreamControl control;
  std::vector<const void*> made;
  for (const auto& unit : device::test::split_units(device::test::read_file(clip))) {
    const device::DecodeOutcome out = (*decoder)->decode(unit);
    ASSERT_TRUE(std::holds_alternative<device::YuvPicture>(out));
    auto frame = device::picture_to_frame(std::get<device::YuvPicture>(out));
    ASSERT_TRUE(frame);
    made.push_back(frame->pixels.get());
    control.put_frame(std::move(*frame), nullptr);
  }
  ASSERT_EQ(made.size(), 2u);

  ui::test::ViewportScene scene({300, 400}, {0, 0, 300, 400});
  FrameSource source;
  scene.viewport().set_source(&source);
  auto newest = control.frame.take();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->pixels.get(), made.back()) << "the slot keeps the newest frame itself";
  const QRgb want = reinterpret_cast<const QRgb*>(newest->pixels.get())[newest->width * 160 + 90];
  source.show(std::move(*newest));
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().shown_bits(), made.back());
  EXPECT_EQ(scene.viewport().uploads(), 1u);
  const QImage shot = scene.window().grabWindow();
  const QRgb drawn = shot.pixel(shot.width() / 2, shot.height() / 2);
  EXPECT_EQ(QColor(drawn), QColor(want)) << "the picture drawn is the frame's";
  EXPECT_NEAR(qBlue(want), 0xc0, 8) << "ffmpeg's colour, after YUV and back";

  // A turned picture (the simulator's path) is drawn from the turned buffer in the same way.
  auto turned = stream::rotate_frame(*source.frame(), 1);
  ASSERT_TRUE(turned);
  const void* turned_bytes = turned->pixels.get();
  source.show(std::move(*turned));
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().shown_bits(), turned_bytes);
  EXPECT_EQ(scene.viewport().picture_rect(), QRectF(0, 115.625, 300, 168.75)) << "landscape now";
  scene.viewport().set_source(nullptr);
}

}  // namespace
}  // namespace qc::ui
