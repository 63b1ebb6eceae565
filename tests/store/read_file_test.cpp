// A whole file read with room past its content: thread texts are parsed in place, and the
// parser reads a few bytes beyond the end.
#include <gtest/gtest.h>

#include <fstream>

#include "store/read_file.h"
#include "store/thread_files.h"
#include "support/temp_dir.h"

namespace {

TEST(ReadWholeFile, ContentWithTheSpareRoomAsked) {
  qc::test::TempDir dir;
  const struct {
    std::size_t size;
    std::size_t spare;
  } cases[] = {{0, 0}, {0, qc::thread_text_spare}, {1, qc::thread_text_spare}, {4095, qc::thread_text_spare},
               {4096, qc::thread_text_spare}, {300000, qc::thread_text_spare}, {300000, 4096}};
  for (const auto& c : cases) {
    std::string content(c.size, 'x');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char('a' + i % 26);
    const auto path = dir.path() / ("f" + std::to_string(c.size));
    std::ofstream(path, std::ios::binary) << content;
    const auto read = qc::read_whole_file(path, c.spare);
    ASSERT_TRUE(read.has_value()) << c.size;
    EXPECT_EQ(*read, content) << c.size;
    EXPECT_GE(read->capacity() - read->size(), c.spare) << c.size << " bytes, " << c.spare << " spare";
  }
}

}  // namespace
