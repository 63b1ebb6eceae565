#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/stream/h264_decoder.h"
#include "stream_fixture.h"

#include <QtGui/QImage>

namespace qc::device {
namespace {

using test::ffmpeg;
using test::make_clip;
using test::read_file;
using test::split_units;

// The picture's planes without their stride padding, Y then U then V: ffmpeg's yuv420p layout.
std::string planes_of(const YuvPicture& p) {
  std::string out;
  for (int y = 0; y < p.height; ++y) out.append(reinterpret_cast<const char*>(p.y + std::size_t(y) * p.y_stride), p.width);
  for (const std::uint8_t* plane : {p.u, p.v})
    for (int y = 0; y < p.height / 2; ++y)
      out.append(reinterpret_cast<const char*>(plane + std::size_t(y) * p.uv_stride), p.width / 2);
  return out;
}

TEST(H264Decoder, PlanesEqualFfmpegsDecodeOfTheSameClipByteForByte) {
  qc::test::TempDir dir;
  struct Case {
    int w, h, frames, gop;
    const char* profile;
  } cases[] = {
      {320, 240, 45, 15, "baseline"},
      {360, 640, 30, 10, "baseline"},  // portrait, the stride wider than the picture
      {1080, 1920, 6, 3, "baseline"},  // the emulators' size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.profile);
    const auto clip = make_clip(dir.path(), c.w, c.h, c.frames, c.gop, c.profile);
    ASSERT_FALSE(clip.empty()) << "ffmpeg with libx264 is missing";
    const auto reference = dir / "reference.yuv";
    ASSERT_TRUE(ffmpeg("-i " + clip.string() + " -f rawvideo -pix_fmt yuv420p " + reference.string()));
    const std::string want = read_file(reference);
    const std::size_t picture_bytes = std::size_t(c.w) * c.h * 3 / 2;
    ASSERT_EQ(want.size(), picture_bytes * c.frames);

    auto decoder = H264Decoder::create();
    ASSERT_TRUE(decoder) << decoder.error().text();
    const auto units = split_units(read_file(clip));
    ASSERT_EQ(int(units.size()), c.frames);
    int pictures = 0;
    for (const auto& unit : units) {
      const DecodeOutcome out = (*decoder)->decode(unit);
      ASSERT_FALSE(std::holds_alternative<DecodeError>(out)) << std::get<DecodeError>(out).text;
      // No delay: each access unit gives its own picture at once.
      ASSERT_TRUE(std::holds_alternative<YuvPicture>(out)) << "unit " << pictures;
      const auto& p = std::get<YuvPicture>(out);
      ASSERT_EQ(p.width, c.w);
      ASSERT_EQ(p.height, c.h);
      ASSERT_TRUE(planes_of(p) == want.substr(picture_bytes * pictures, picture_bytes)) << "picture " << pictures;
      ++pictures;
    }
  }
}

TEST(H264Decoder, BgraIsQtsOrderOfTheDecodedColours) {
  qc::test::TempDir dir;
  const auto clip = make_clip(dir.path(), 64, 48, 1, 1, "baseline", "color=c=0xff2010");
  ASSERT_FALSE(clip.empty());
  auto decoder = H264Decoder::create();
  const auto out = (*decoder)->decode(read_file(clip));
  ASSERT_TRUE(std::holds_alternative<YuvPicture>(out));
  const auto frame = picture_to_frame(std::get<YuvPicture>(out));
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, 64);
  const QRgb px = frame->image().pixel(20, 20);
  // A colour through limited-range YUV comes back within a few steps.
  EXPECT_NEAR(qRed(px), 0xff, 8);
  EXPECT_NEAR(qGreen(px), 0x20, 8);
  EXPECT_NEAR(qBlue(px), 0x10, 8);
  EXPECT_EQ(frame->pixels.get()[3], 0xff);
}

TEST(H264Decoder, GarbageIsAnErrorAndParameterSetsAloneNoPicture) {
  qc::test::TempDir dir;
  const auto clip = make_clip(dir.path(), 64, 48, 2, 1);
  const auto units = split_units(read_file(clip));
  auto decoder = H264Decoder::create();
  // The first unit's parameter sets, without its slice: nothing to show yet.
  const std::string& first = units.at(0);
  const auto idr = first.find(std::string("\x00\x00\x01\x65", 4));
  ASSERT_NE(idr, std::string::npos);
  EXPECT_TRUE(std::holds_alternative<NoPicture>((*decoder)->decode(first.substr(0, idr))));
  std::string garbage = std::string("\x00\x00\x00\x01\x65", 5);
  for (int i = 0; i < 400; ++i) garbage += char(i * 7919 % 251);
  auto fresh = H264Decoder::create();
  EXPECT_TRUE(std::holds_alternative<DecodeError>((*fresh)->decode(garbage)));
}

}  // namespace
}  // namespace qc::device
