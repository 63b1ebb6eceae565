#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "device/stream/frame_header.h"
#include "device/stream/h264_decoder.h"
#include "device/stream/h264_slices.h"
#include "stream_fixture.h"
#include "support/command_output.h"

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

// A clip's pictures in decode order: each one's type ('I', 'P' or 'B') and its place in display
// order, as ffprobe reads them.
struct CodedPicture {
  char type = '?';
  int shown_at = -1;
};
std::vector<CodedPicture> coded_pictures(const std::filesystem::path& clip) {
  std::istringstream lines(qc::test::command_output(
      "ffprobe -v error -show_entries frame=pict_type,coded_picture_number -of csv " + clip.string()));
  std::vector<CodedPicture> out;
  int shown = 0;
  for (std::string line; std::getline(lines, line);) {
    // frame,<type>,<decode number>[,side_data,...], in display order
    std::istringstream fields(line);
    std::string tag, type, number;
    std::getline(fields, tag, ',');
    std::getline(fields, type, ',');
    std::getline(fields, number, ',');
    if (tag != "frame" || type.size() != 1 || number.empty()) continue;
    const auto at = std::size_t(std::stoi(number));
    if (out.size() <= at) out.resize(at + 1);
    out[at] = {type[0], shown++};
  }
  return out;
}

// Each unit fed as the emulator stream feeds it: from a keyframe on, and after an error a new
// decoder waiting for the next keyframe. OpenH264 decodes B slices into wrong pictures without a
// word, so units with them must come back as errors; every other unit gives its own picture at
// once, equal to ffmpeg's picture of that place in display order.
TEST(H264Decoder, PlanesEqualFfmpegsDecodeOfTheSameClipByteForByte) {
  qc::test::TempDir dir;
  struct Case {
    int w, h, frames, gop;
    const char* profile;
    int b_frames;
  } cases[] = {
      {320, 240, 45, 15, "baseline", 0},
      {360, 640, 30, 10, "baseline", 0},  // portrait, the stride wider than the picture
      {1080, 1920, 6, 3, "baseline", 0},  // the emulators' size
      {320, 240, 30, 10, "main", 0},      // CABAC; the decoder holds such pictures back for reordering
      {360, 640, 30, 10, "high", 0},      // 8x8 transforms
      {320, 240, 30, 10, "main", 2},
      {320, 240, 30, 10, "high", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.profile + " b-frames " +
                 std::to_string(c.b_frames));
    const auto clip = make_clip(dir.path(), c.w, c.h, c.frames, c.gop, c.profile, "testsrc2", c.b_frames);
    ASSERT_FALSE(clip.empty()) << "ffmpeg with libx264 is missing";
    const auto reference = dir / "reference.yuv";
    ASSERT_TRUE(ffmpeg("-i " + clip.string() + " -f rawvideo -pix_fmt yuv420p " + reference.string()));
    const std::string want = read_file(reference);
    const std::size_t picture_bytes = std::size_t(c.w) * c.h * 3 / 2;
    ASSERT_EQ(want.size(), picture_bytes * c.frames);
    const auto units = split_units(read_file(clip));
    ASSERT_EQ(int(units.size()), c.frames);
    const auto coded = coded_pictures(clip);
    ASSERT_EQ(coded.size(), units.size()) << "ffprobe is missing or read the clip otherwise";

    auto decoder = H264Decoder::create();
    ASSERT_TRUE(decoder) << decoder.error().text();
    bool waiting_for_keyframe = true;
    int shown = 0, refused = 0;
    for (std::size_t k = 0; k < units.size(); ++k) {
      SCOPED_TRACE("unit " + std::to_string(k) + ", a " + coded[k].type + " picture");
      if (waiting_for_keyframe && !contains_idr(units[k])) continue;
      const DecodeOutcome out = (*decoder)->decode(units[k]);
      if (coded[k].type == 'B') {
        ASSERT_TRUE(std::holds_alternative<DecodeError>(out));
        ++refused;
        decoder = H264Decoder::create();
        ASSERT_TRUE(decoder);
        waiting_for_keyframe = true;
        continue;
      }
      ASSERT_FALSE(std::holds_alternative<DecodeError>(out)) << std::get<DecodeError>(out).text;
      ASSERT_TRUE(std::holds_alternative<YuvPicture>(out));
      const auto& p = std::get<YuvPicture>(out);
      ASSERT_EQ(p.width, c.w);
      ASSERT_EQ(p.height, c.h);
      ASSERT_TRUE(planes_of(p) == want.substr(picture_bytes * coded[k].shown_at, picture_bytes))
          << "picture " << coded[k].shown_at;
      waiting_for_keyframe = false;
      ++shown;
    }
    if (c.b_frames == 0) {
      EXPECT_EQ(shown, c.frames);
    } else {
      EXPECT_GT(refused, 0);
      EXPECT_GE(shown, c.frames / c.gop);  // at least every keyframe
    }
  }
}

// Pictures OpenH264 cannot make (4:4:4 and 10-bit High profiles, interlaced coding): errors, and
// never a picture, so the stream asks for a keyframe instead of showing something wrong.
TEST(H264Decoder, StreamsItCannotDecodeGiveErrorsNeverPictures) {
  qc::test::TempDir dir;
  struct Case {
    const char* name;
    const char* encoder;
  } cases[] = {
      {"high444", "-profile:v high444 -x264-params aud=1 -pix_fmt yuv444p"},
      {"high10", "-profile:v high10 -x264-params aud=1 -pix_fmt yuv420p10le"},
      {"interlaced", "-profile:v high -flags +ildct+ilme -x264-params aud=1:tff=1 -pix_fmt yuv420p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = dir / (std::string(c.name) + ".h264");
    ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=30 -frames:v 8 -c:v libx264 -bf 0 -g 4 " +
                       std::string(c.encoder) + " " + clip.string()));
    const auto units = split_units(read_file(clip));
    ASSERT_EQ(units.size(), 8u);
    auto decoder = H264Decoder::create();
    int errors = 0;
    for (const auto& unit : units) {
      const DecodeOutcome out = (*decoder)->decode(unit);
      ASSERT_FALSE(std::holds_alternative<YuvPicture>(out));
      errors += std::holds_alternative<DecodeError>(out);
    }
    EXPECT_GT(errors, 0);
  }
}

// A coded slice NAL (type 1) whose header starts with first_mb_in_slice and slice_type, its bytes
// escaped as an encoder escapes them (03 after two zero bytes that a byte of 0 to 3 follows).
std::string slice_nal(std::uint32_t first_mb, std::uint32_t slice_type) {
  std::vector<int> bits;
  for (const std::uint32_t v : {first_mb, slice_type}) {
    const std::uint64_t code = std::uint64_t(v) + 1;
    int width = 0;
    while ((code >> width) > 1) ++width;
    for (int i = 0; i < width; ++i) bits.push_back(0);
    for (int i = width; i >= 0; --i) bits.push_back(int(code >> i) & 1);
  }
  bits.push_back(1);  // the rest of a header, as far as the reader cares
  while (bits.size() % 8) bits.push_back(0);
  std::string out("\x00\x00\x00\x01\x41", 5);
  int zeros = 0;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    unsigned byte = 0;
    for (std::size_t b = 0; b < 8; ++b) byte = byte << 1 | unsigned(bits[i + b]);
    if (zeros >= 2 && byte <= 3) {
      out += '\x03';
      zeros = 0;
    }
    out += char(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return out;
}

TEST(H264Slices, BSlicesAreFoundByTheirHeaderWhereverTheUnitHoldsThem) {
  // 2^23 - 1 is written with so many zero bits that its bytes need escaping.
  for (const std::uint32_t first_mb : {0u, 8159u, (1u << 23) - 1}) {
    for (std::uint32_t type = 0; type < 10; ++type) {
      SCOPED_TRACE("first mb " + std::to_string(first_mb) + ", slice type " + std::to_string(type));
      EXPECT_EQ(contains_b_slice(slice_nal(first_mb, type)), type % 5 == 1);
    }
  }
  const std::string delimiter("\x00\x00\x00\x01\x09\xf0", 6);
  std::string idr = slice_nal(0, 7);
  idr[4] = 0x65;
  std::string sei = slice_nal(0, 1);  // B's bits, but not in a slice
  sei[4] = 0x06;
  EXPECT_FALSE(contains_b_slice(delimiter + idr + sei + slice_nal(0, 5)));
  EXPECT_TRUE(contains_b_slice(delimiter + slice_nal(0, 0) + slice_nal(4080, 1)));  // a picture of P and B slices
  // Three-byte start codes, and a unit cut short in the header.
  EXPECT_TRUE(contains_b_slice(slice_nal(0, 6).substr(1)));
  EXPECT_FALSE(contains_b_slice(slice_nal((1u << 23) - 1, 1).substr(0, 7)));
  EXPECT_FALSE(contains_b_slice(std::string("\x00\x00\x01", 3)));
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
