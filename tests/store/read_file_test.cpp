// A whole file read with room past its content: thread texts are parsed in place, and the
// parser reads a few bytes beyond the end. A whole file mapped: the kept boxes are read in place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "store/mapped_file.h"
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

TEST(MapWholeFile, TheContentOnAPageBoundaryUntilTheLastHolderGoes) {
  qc::test::TempDir dir;
  const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  for (std::size_t size : {std::size_t(0), std::size_t(1), page - 1, page, page + 1, std::size_t(300000)}) {
    std::string content(size, 'x');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char('a' + i % 26);
    const auto path = dir.path() / ("f" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << content;
    std::error_code error;
    auto mapped = qc::map_whole_file(path, &error);
    ASSERT_TRUE(mapped) << size;
    EXPECT_FALSE(error) << size;
    EXPECT_EQ(mapped->bytes(), content) << size;
    if (size > 0) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapped->bytes().data()) % page, 0u) << size;
    }
    // Gone from the folder, still there for its holder.
    std::filesystem::remove(path);
    EXPECT_EQ(mapped->bytes(), content) << size;
  }
  std::error_code error;
  EXPECT_FALSE(qc::map_whole_file(dir.path() / "missing", &error));
  EXPECT_FALSE(error) << "a missing file is no error";
  EXPECT_FALSE(qc::map_whole_file(dir.path(), &error)) << "a folder";
  EXPECT_FALSE(error);
}

}  // namespace
