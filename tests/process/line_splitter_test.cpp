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

}  // namespace
}  // namespace qc::process
