#include "process/line_splitter.h"

#include <gtest/gtest.h>

namespace qc::process {
namespace {

TEST(LineSplitter, JoinsLinesAcrossChunksAndStopsOnRequest) {
  std::vector<std::string> lines;
  LineSplitter s([&](std::string&& l) {
    lines.push_back(l);
    return l != "stop";
  });
  const std::string input = "ab\r\ncd\n\nef\xE2\x80\xA6gh\nstop\nnever\n";
  for (char ch : input) s.feed(&ch, 1);  // worst case: one byte at a time, a character split
  s.finish();
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "", "ef\xE2\x80\xA6gh", "stop"}));
}

TEST(LineSplitter, ALineOverTheLimitIsLeftOutAndOnlyItsLengthTold) {
  struct Case {
    std::string input;
    std::vector<std::size_t> chunks;  // sizes the input is fed in
    std::vector<std::string> lines;
    std::vector<std::size_t> overlong;
  };
  const std::vector<Case> cases = {
      {"abcdefghij\nok\n", {100}, {"ok"}, {10}},
      {"abcdefghij\nok\n", {1}, {"ok"}, {10}},  // grown past the limit a byte at a time
      {"12345678\nabcdefghijkl", {3}, {"12345678"}, {12}},  // the last line, cut off by the end
      {"aaaaaaaaa\nbbbbbbbbbbbb\n\nc\n", {5}, {"", "c"}, {9, 12}},
      {"12345678\n", {4}, {"12345678"}, {}},  // at the limit exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> lines;
    std::vector<std::size_t> overlong;
    LineSplitter s(
        [&](std::string&& l) {
          lines.push_back(l);
          return true;
        },
        8,
        [&](std::size_t bytes) {
          overlong.push_back(bytes);
          return true;
        });
    for (std::size_t at = 0, i = 0; at < c.input.size(); ++i) {
      const std::size_t n = std::min(c.chunks[i % c.chunks.size()], c.input.size() - at);
      s.feed(c.input.data() + at, n);
      at += n;
    }
    s.finish();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(overlong, c.overlong);
  }
}

// The agent's reader parses each line's JSON in place when the string has room after it.
TEST(LineSplitter, EveryLineHasRoomAfterItForAReaderThatLooksAhead) {
  const std::string big(100000, 'x');
  const std::string input = "{}\n" + big + "\r\nshort\n" + big + "\n";
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, input.size()}) {
    SCOPED_TRACE(chunk);
    std::vector<std::size_t> sizes;
    LineSplitter s([&](std::string&& l) {
      EXPECT_GE(l.capacity(), l.size() + LineSplitter::kLineSlack) << l.size();
      sizes.push_back(l.size());
      return true;
    });
    for (std::size_t at = 0; at < input.size(); at += chunk) s.feed(input.data() + at, std::min(chunk, input.size() - at));
    s.finish();
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, big.size(), 5, big.size()}));
  }
}

}  // namespace
}  // namespace qc::process
