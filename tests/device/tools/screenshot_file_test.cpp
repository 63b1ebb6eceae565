#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "device/tools/screenshot_file.h"
#include "support/temp_dir.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;

std::string png_head(std::uint32_t w, std::uint32_t h, std::size_t extra = 0) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
  return b + std::string(extra, '\0');
}

TEST(PngSize, FromTheHeaderOrNothing) {
  const std::pair<std::string, PngSize> cases[] = {
      {png_head(720, 1280, 1), {720, 1280}},
      {png_head(0x01020304, 0xfffffffe, 13), {0x01020304, 0xfffffffe}},
      {png_head(720, 1280), {720, 1280}},              // 24 bytes: just long enough
      {png_head(720, 1280).substr(0, 23), {0, 0}},     // one short
      {std::string(10, 'x'), {0, 0}},
      {"", {0, 0}},
      {"\x88" + png_head(720, 1280, 1).substr(1), {0, 0}},  // not the signature
      {png_head(720, 1280, 1).replace(12, 4, "IDAT"), {0, 0}},
  };
  for (const auto& [bytes, size] : cases) {
    EXPECT_EQ(png_size(bytes), size) << bytes.size();
  }
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ScreenshotCopy, MadeNewAndPrivateNeverThroughALink) {
  test::TempDir dir;
  ::umask(0);
  auto saved = save_screenshot_copy("png bytes", dir.path(), 1700000000123);
  ::umask(022);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, dir / "quorline-device-1700000000123.png");
  EXPECT_EQ(read(*saved), "png bytes");
  struct stat st{};
  ASSERT_EQ(::stat(saved->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // The same name again: taken, so no copy, and the first stays as it was.
  EXPECT_FALSE(save_screenshot_copy("other", dir.path(), 1700000000123));
  EXPECT_EQ(read(*saved), "png bytes");

  // A link planted at the name the next copy will take is not followed.
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, dir / "quorline-device-5.png");
  EXPECT_FALSE(save_screenshot_copy("stolen", dir.path(), 5));
  EXPECT_EQ(read(victim), "keep");
  // A dangling one neither: nothing is made where it points.
  fs::create_symlink(dir / "made-by-link", dir / "quorline-device-6.png");
  EXPECT_FALSE(save_screenshot_copy("stolen", dir.path(), 6));
  EXPECT_FALSE(fs::exists(dir / "made-by-link"));

  // A folder that cannot be written, or is not there.
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(save_screenshot_copy("x", locked, 7));
  }
  EXPECT_FALSE(save_screenshot_copy("x", dir / "missing", 7));
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace qc::device
