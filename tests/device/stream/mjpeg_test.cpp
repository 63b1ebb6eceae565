#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/stream/mjpeg_cutter.h"

namespace qc::device {
namespace {

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=frame\r\n\r\n";

// A stand-in image: the markers around a body that holds no end marker.
std::string image(char fill, std::size_t size = 20) { return "\xff\xd8\xff" + std::string(size, fill) + "\xff\xd9"; }
std::string part(const std::string& jpeg) {
  return "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size()) + "\r\n\r\n" + jpeg +
         "\r\n";
}

struct Fed {
  std::vector<std::string> frames;
  std::optional<std::string> failure;
};
Fed feed_all(const std::vector<std::string>& reads) {
  MjpegCutter cutter;
  Fed out;
  for (const auto& r : reads) {
    out.failure = cutter.feed(r, out.frames);
    if (out.failure) break;
  }
  return out;
}

TEST(MjpegCutter, CutsImagesWhateverTheReadsAndSkipsWhatLiesBetween) {
  const std::string ia = image('a'), ib = image('b', 3), ic = image('c', 100);
  const std::string stream = kHead + part(ia) + "garbage\xff\xd9 more" + part(ib) + part(ic);
  struct Case {
    const char* name;
    std::vector<std::string> reads;
  } cases[] = {
      {"one read", {stream}},
      {"byte by byte", {}},
      {"split inside the head and inside each marker", {}},
  };
  for (char ch : stream) cases[1].reads.push_back(std::string(1, ch));
  {
    std::vector<std::string> reads;
    std::size_t at = 0;
    for (std::size_t cut : {std::size_t(10), kHead.size() + 2, stream.find("\xff\xd8") + 1, stream.find("\xff\xd9") + 1,
                            stream.size() - 1}) {
      reads.push_back(stream.substr(at, cut - at));
      at = cut;
    }
    reads.push_back(stream.substr(at));
    cases[2].reads = reads;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed fed = feed_all(c.reads);
    EXPECT_FALSE(fed.failure);
    EXPECT_EQ(fed.frames, (std::vector<std::string>{ia, ib, ic}));
  }
}

TEST(MjpegCutter, TheHeadsStatusMustBe200AndTheHeadIsBounded) {
  struct Case {
    std::string head;
    std::optional<std::string> failure;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\n\r\n", "stream 404"},
      {"HTTP/1.1 2000 OK\r\n\r\n", "stream 2000"},
      {"HTTP/1.1\r\n\r\n", "stream "},
      {"HTTP/1.1   200   OK\r\nX: y\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nX-Long: " + std::string(kMaxStreamHeadBytes - 40, 'x') + "\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nX-Long: " + std::string(kMaxStreamHeadBytes, 'x') + "\r\n\r\n",
       "stream response head too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head.substr(0, 40));
    const Fed fed = feed_all({c.head + image('z')});
    EXPECT_EQ(fed.failure, c.failure);
    EXPECT_EQ(fed.frames.size(), c.failure ? 0u : 1u);
  }
}

TEST(MjpegCutter, AHeadThatNeverEndsFailsOnceItPassesTheBound) {
  MjpegCutter cutter;
  std::vector<std::string> frames;
  const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
  std::optional<std::string> failure = cutter.feed("HTTP/1.1 200 OK\r\n", frames);
  std::size_t fed = 17;
  while (!failure && fed < 10 * kMaxStreamHeadBytes) {
    failure = cutter.feed(line, frames);
    fed += line.size();
  }
  EXPECT_EQ(failure, "stream response head too large");
  EXPECT_LE(fed, kMaxStreamHeadBytes + line.size());
}

TEST(MjpegCutter, AnImageThatNeverEndsIsDroppedPast32MiBAndReadingGoesOn) {
  MjpegCutter cutter;
  std::vector<std::string> frames;
  ASSERT_FALSE(cutter.feed(kHead + "\xff\xd8\xff", frames));
  const std::string block(1 << 20, 'q');
  for (int i = 0; i < 33; ++i) ASSERT_FALSE(cutter.feed(block, frames));
  EXPECT_LT(cutter.buffered(), kMaxMjpegBuffer);
  EXPECT_TRUE(frames.empty());
  ASSERT_FALSE(cutter.feed(part(image('n')), frames));
  EXPECT_EQ(frames, std::vector<std::string>{image('n')});
}

}  // namespace
}  // namespace qc::device
