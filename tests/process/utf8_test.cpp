#include "process/utf8.h"

#include <gtest/gtest.h>

#include "process/line_splitter.h"

namespace qc::process {
namespace {

TEST(ProcessUtf8, ReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string in, out;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a" + fffd + "b"},
      {"\xC3", fffd},                                   // truncated at the end
      {"\xE2\x80" "x", fffd + "x"},                     // truncated three-byte sequence: one mark
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xC0\xAF", fffd + fffd},                        // overlong
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitize_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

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

}  // namespace
}  // namespace qc::process
