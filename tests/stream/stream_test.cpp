#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <QtGui/QImage>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "stream/frame.h"
#include "stream/jpeg_decoder.h"
#include "stream/latest_slot.h"
#include "stream/rotate.h"

namespace qc::stream {
namespace {

struct Bgra {
  std::uint8_t b, g, r, a;
};

Bgra pixel(const Frame& f, int x, int y) {
  const std::uint8_t* p = f.pixels.get() + (std::size_t(y) * f.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Each pixel carries its own position: x in blue and green, y in red and alpha.
Frame numbered(int w, int h) {
  auto pixels = make_pixels(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = pixels.get() + (std::size_t(y) * w + x) * 4;
      p[0] = std::uint8_t(x), p[1] = std::uint8_t(x >> 8), p[2] = std::uint8_t(y), p[3] = std::uint8_t(y >> 8);
    }
  return *wrap_frame(pixels, std::size_t(w) * h * 4, w, h);
}

// A JPEG of a W x H picture whose quadrants are red, green, blue and white (left to right, top
// to bottom), made by TurboJPEG at full quality without subsampling.
std::string quadrant_jpeg(int w, int h) {
  std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
  const std::array<std::array<unsigned char, 3>, 4> colours{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(&rgb[(std::size_t(y) * w + x) * 3], colours[(y >= h / 2) * 2 + (x >= w / 2)].data(), 3);
  tjhandle t = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(t, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0);
  std::string jpeg(reinterpret_cast<char*>(out), size);
  tjFree(out);
  tjDestroy(t);
  return jpeg;
}

// Which of the four colours a pixel is nearest to: 0 red, 1 green, 2 blue, 3 white.
int colour_of(Bgra p) {
  if (p.r > 200 && p.g > 200 && p.b > 200) return 3;
  if (p.r > 200) return 0;
  if (p.g > 200) return 1;
  if (p.b > 200) return 2;
  return -1;
}

TEST(LatestSlot, KeepsOnlyTheNewestAndSaysSoOnlyWhenItWasEmpty) {
  LatestSlot<int> slot;
  EXPECT_TRUE(slot.put(1));
  EXPECT_FALSE(slot.put(2));
  EXPECT_EQ(slot.take(), 2);
  EXPECT_FALSE(slot.take());
  EXPECT_TRUE(slot.put(3));  // empty again: the next batch wakes the view again
}

TEST(LatestSlot, ThreadsPuttingAndTakingLoseNothingButReplacedValues) {
  LatestSlot<int> slot;
  std::atomic<int> woken{0};
  std::thread producer([&] {
    for (int i = 1; i <= 20000; ++i) woken += slot.put(i);
  });
  int last = 0, taken = 0;
  while (last != 20000) {
    if (auto v = slot.take()) {
      EXPECT_GT(*v, last);  // always newer than what was taken before
      last = *v;
      ++taken;
    }
  }
  producer.join();
  EXPECT_EQ(woken.load(), taken);  // one wake-up for every value taken
}

TEST(Frame, TheImageIsTheFramesOwnBufferAndKeepsItAlive) {
  QImage image;
  const std::uint8_t* bytes = nullptr;
  {
    Frame f = numbered(17, 9);
    bytes = f.pixels.get();
    image = f.image();
    EXPECT_EQ(image.constBits(), bytes);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(17, 9));
  }
  // The frame is gone; the image still holds the bytes and reads them as BGRA.
  EXPECT_EQ(image.constBits(), bytes);
  EXPECT_EQ(qRed(image.pixel(5, 7)), 7);
  EXPECT_EQ(qBlue(image.pixel(5, 7)), 5);
}

TEST(Frame, WrapRefusesBuffersShorterThanThePictureAndSidesThatOverflow) {
  auto pixels = make_pixels(4, 4);
  EXPECT_FALSE(wrap_frame(pixels, 63, 4, 4));
  EXPECT_TRUE(wrap_frame(pixels, 64, 4, 4));
  EXPECT_FALSE(wrap_frame(pixels, 64, 0, 4));
  EXPECT_FALSE(make_pixels(1 << 30, 1 << 30));
  const auto a = wrap_frame(pixels, 64, 4, 4), b = wrap_frame(pixels, 64, 4, 4);
  EXPECT_NE(a->id, b->id);
}

// A phone screen's buffer is kept for the next frame, but only once nothing holds it (a frame or
// an image over it), and never given to two holders at once.
TEST(Frame, LargeBuffersAreReusedOnlyOnceNothingHoldsThem) {
  QImage shown;
  const std::uint8_t* first = nullptr;
  {
    const Frame a = numbered(1080, 1920);
    first = a.pixels.get();
    shown = a.image();
  }
  const Frame b = numbered(1080, 1920);
  EXPECT_NE(b.pixels.get(), first);
  EXPECT_EQ(shown.constBits(), first);
  EXPECT_EQ(qRed(shown.pixel(1079, 1919)), 1919 & 0xff);
  EXPECT_EQ(qBlue(shown.pixel(1079, 1919)), 1079 & 0xff);
  shown = QImage();
  EXPECT_EQ(numbered(1080, 1920).pixels.get(), first);

  std::vector<Frame> held;
  for (int round = 0; round < 2; ++round)
    for (const auto& [w, h] : {std::pair(1920, 1080), std::pair(1080, 1920), std::pair(1440, 3120), std::pair(720, 1280)})
      held.push_back(numbered(w, h));
  for (std::size_t i = 0; i < held.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(held[i].pixels.get(), held[j].pixels.get());
    const Frame& f = held[i];
    const Bgra last = pixel(f, f.width - 1, f.height - 1);
    EXPECT_EQ(last.b | last.g << 8, f.width - 1);
    EXPECT_EQ(last.r | last.a << 8, f.height - 1);
  }
}

TEST(Rotate, QuarterTurnsMoveEveryPixelByTheClockwiseRule) {
  // Small, and taller than the strips a turn works in (the last one partial).
  for (const auto& [w, h] : {std::pair(7, 4), std::pair(37, 70), std::pair(300, 65)}) {
    const Frame f = numbered(w, h);
    for (int turns : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " turns " + std::to_string(turns));
      const auto r = rotate_frame(f, turns);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->width, turns == 2 ? w : h);
      EXPECT_EQ(r->height, turns == 2 ? h : w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int nx = x, ny = y;
          for (int t = 0; t < turns; ++t) {
            // One clockwise turn of a picture H rows high: (x, y) goes to (H-1-y, x).
            const int rows = t % 2 == 0 ? h : w;
            const int ox = nx;
            nx = rows - 1 - ny;
            ny = ox;
          }
          const Bgra p = pixel(*r, nx, ny);
          ASSERT_EQ(p.b | p.g << 8, x);
          ASSERT_EQ(p.r | p.a << 8, y);
        }
    }
    EXPECT_EQ(rotate_frame(f, 4)->pixels, f.pixels);  // no turn: the same buffer
  }
}

TEST(JpegDecoder, DecodesIntoBgraAndTurnsTheMarkedQuadrants) {
  JpegDecoder d;
  const std::string jpeg = quadrant_jpeg(64, 32);
  const auto f = d.decode_frame(jpeg, 4096);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->width, 64);
  ASSERT_EQ(f->height, 32);
  EXPECT_EQ(colour_of(pixel(*f, 8, 8)), 0);
  EXPECT_EQ(pixel(*f, 8, 8).a, 255);
  EXPECT_EQ(colour_of(pixel(*f, 56, 8)), 1);
  EXPECT_EQ(colour_of(pixel(*f, 8, 24)), 2);
  EXPECT_EQ(colour_of(pixel(*f, 56, 24)), 3);
  // A clockwise turn: the red top-left quadrant goes to the top right, blue to the top left.
  const auto r = rotate_frame(*f, 1);
  ASSERT_EQ(r->width, 32);
  EXPECT_EQ(colour_of(pixel(*r, 24, 8)), 0);
  EXPECT_EQ(colour_of(pixel(*r, 8, 8)), 2);
  EXPECT_EQ(colour_of(pixel(*r, 24, 56)), 1);
  EXPECT_EQ(colour_of(pixel(*r, 8, 56)), 3);
  // The image form decodes the same bytes.
  const auto image = d.decode_image(jpeg, 4096);
  ASSERT_TRUE(image);
  EXPECT_EQ(std::memcmp(image->constBits(), f->pixels.get(), 64 * 32 * 4), 0);
}

TEST(JpegDecoder, RefusesWhatIsNoJpegOrTooLargeBeforeMakingPixels) {
  JpegDecoder d;
  EXPECT_FALSE(d.decode_frame("", 4096));
  EXPECT_FALSE(d.decode_frame("not a jpeg at all", 4096));
  const std::string jpeg = quadrant_jpeg(64, 32);
  EXPECT_FALSE(d.decode_frame(jpeg, 63));
  (void)d.decode_frame(jpeg.substr(0, jpeg.size() / 2), 4096);  // a cut image may decode or not, never crash
}

}  // namespace
}  // namespace qc::stream
