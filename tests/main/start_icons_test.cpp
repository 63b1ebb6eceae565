#include "main/start_icons.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "assets/icon_assets.h"
#include "jobs/jobs.h"
#include "main/box_images.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

TEST(StartIcons, TheFileReadsBackAndWhatIsNotARequestIsSkipped) {
  const std::vector<IconRequest> requests = {
      {"icons/chevron-down.svg?color=%23991b1b1d", QSize(12, 12)},
      {"icons/bot.svg?color=%23ff6c6c6f", QSize(24, 20)},
      {"icons/caf\u00e9 space.svg", QSize(16, 16)},
  };
  EXPECT_EQ(decode_start_icons(encode_start_icons(requests)), requests);
  // An id that would break the lines, or no size, is left out when written.
  EXPECT_EQ(encode_start_icons({{"icons/a\nb.svg", QSize(12, 12)}, {"", QSize(12, 12)}, {"icons/x.svg", QSize()}}), "");

  struct Case {
    const char* text;
    std::size_t read;
  };
  const Case cases[] = {
      {"", 0},
      {"12 12 icons/x.svg", 1},               // the last line needs no line end
      {"12 12 icons/x.svg\n\n\n", 1},
      {"12 icons/x.svg\n", 0},                // one side
      {"12 12\n", 0},                         // no id
      {"12 12 \n", 0},
      {"-1 12 icons/x.svg\n", 0},
      {"0 12 icons/x.svg\n", 0},
      {"99999 12 icons/x.svg\n", 0},          // no icon is that large
      {"12x 12 icons/x.svg\n", 0},
      {"12 12 icons/x.svg\r\n", 1},           // the id takes the rest of the line
      {"garbage\n16 16 icons/pin.svg\n", 1},  // a broken line costs only itself
  };
  for (const Case& c : cases) EXPECT_EQ(decode_start_icons(c.text).size(), c.read) << c.text;

  std::string many;
  for (int i = 0; i < 1000; ++i) many += "12 12 icons/x.svg?n=" + std::to_string(i) + "\n";
  EXPECT_LE(decode_start_icons(many).size(), 256u) << "a grown file is not taken whole";
}

QImage ask(IconImageProvider& provider, const IconRequest& request) {
  QSize size;
  return provider.requestImage(request.id, &size, request.size);
}

// A start keeps the icons it asked for and what it was handed; the next one finds them, the same
// pixels the provider would draw, before anything asks.
TEST(StartIcons, TheNextStartFindsTheIconsThisOneAskedForDrawnAhead) {
  test::TempDir home;
  const std::string cache_home = (home.path() / "cache").string();
  test::ScopedEnv cache("XDG_CACHE_HOME", cache_home.c_str());
  jobs::Jobs jobs;
  const IconRequest pin{"icons/pin.svg?color=%236c6c6f", QSize(12, 12)};
  const IconRequest pen{"icons/square-pen.svg?color=%23ff1b1b1d", QSize(16, 16)};

  auto first = draw_start_icons(jobs);
  jobs.wait_idle();
  EXPECT_FALSE(first->take(pin)) << "nothing kept yet";
  IconImageProvider first_provider(icon_assets(), first);
  ask(first_provider, pin);
  ask(first_provider, pen);
  keep_start_icons(jobs, *first);
  jobs.wait_idle();
  const auto file = home.path() / "cache/quorline-code/start-icons.txt";
  const auto pixels = home.path() / "cache/quorline-code/start-icons.bin";
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(std::filesystem::exists(pixels));
  EXPECT_EQ(test::read_text(file), encode_start_icons({pin, pen}));

  auto next = draw_start_icons(jobs);
  jobs.wait_idle();
  const auto kept = next->take(pen);
  ASSERT_TRUE(kept);
  const QImage fresh = draw_icon_request(icon_assets(), pen);
  EXPECT_EQ(kept->size(), fresh.size());
  EXPECT_EQ(kept->format(), fresh.format());
  EXPECT_EQ(kept->devicePixelRatio(), fresh.devicePixelRatio());
  EXPECT_EQ(*kept, fresh);
  EXPECT_TRUE(next->take(pin));
  IconImageProvider next_provider(icon_assets(), next);
  ask(next_provider, pen);
  ask(next_provider, pin);
  keep_start_icons(jobs, *next);
  jobs.wait_idle();
  EXPECT_EQ(test::read_text(file), encode_start_icons({pen, pin})) << "the order this start asked in";

  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, old);
  std::filesystem::last_write_time(pixels, old);
  auto same = draw_start_icons(jobs);
  IconImageProvider same_provider(icon_assets(), same);
  ask(same_provider, pen);
  ask(same_provider, pin);
  keep_start_icons(jobs, *same);
  jobs.wait_idle();
  EXPECT_EQ(std::filesystem::last_write_time(file), old) << "the same list is not written again";
  EXPECT_EQ(std::filesystem::last_write_time(pixels), old) << "nor the same pixels";
}

// Kept pixels are taken back whole and from this build only; anything else is drawn as if never kept.
TEST(StartIcons, KeptPixelsComeBackOnlyWholeAndFromThisBuild) {
  const IconRequest pin{"icons/pin.svg?color=%236c6c6f", QSize(12, 12)};
  const IconRequest missing{"icons/no-such-icon.svg", QSize(16, 16)};
  QImage marker(pin.size, QImage::Format_ARGB32_Premultiplied);
  marker.fill(Qt::magenta);  // not what the provider would draw: shows where the image came from
  marker.setDevicePixelRatio(2);
  const std::string build = program_build();
  ASSERT_FALSE(build.empty());
  const std::string bytes = encode_kept_icons(build, {{pin, marker}, {missing, QImage()}});

  const auto back = decode_kept_icons(bytes, build);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].request, pin);
  EXPECT_EQ((*back)[0].image, marker);
  EXPECT_EQ((*back)[0].image.format(), marker.format());
  EXPECT_EQ((*back)[0].image.devicePixelRatio(), 2);
  EXPECT_EQ((*back)[1].request, missing);
  EXPECT_TRUE((*back)[1].image.isNull());
  // Only what the provider hands out is kept: its size and format.
  EXPECT_TRUE(decode_kept_icons(encode_kept_icons(build, {{pin, marker.scaled(24, 24)},
                                                          {pin, marker.convertToFormat(QImage::Format_RGB32)}}),
                                build)
                  ->empty());
  EXPECT_FALSE(decode_kept_icons(bytes, build + "+1")) << "another build";
  EXPECT_FALSE(decode_kept_icons(bytes, "")) << "no build";
  std::size_t taken = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) taken += decode_kept_icons(bytes.substr(0, n), build) ? 1 : 0;
  EXPECT_EQ(taken, 0u) << "a truncated file is refused";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = char(damaged[i] ^ 0x10);
    taken += decode_kept_icons(damaged, build) ? 1 : 0;
  }
  EXPECT_EQ(taken, 0u) << "a damaged byte is refused";

  test::TempDir home;
  const std::string cache_home = (home.path() / "cache").string();
  test::ScopedEnv cache("XDG_CACHE_HOME", cache_home.c_str());
  const auto dir = home.path() / "cache/quorline-code";
  test::write_text(dir / "start-icons.txt", encode_start_icons({pin}));
  std::string damaged = bytes;
  damaged[bytes.size() / 2] = char(damaged[bytes.size() / 2] ^ 1);
  struct Case {
    const char* what;
    std::string file;
    bool kept;
  };
  const Case cases[] = {
      {"whole", bytes, true},
      {"truncated", bytes.substr(0, bytes.size() - 1), false},
      {"damaged", damaged, false},
      {"another build", encode_kept_icons(build + "+1", {{pin, marker}}), false},
  };
  const QImage fresh = draw_icon_request(icon_assets(), pin);
  jobs::Jobs jobs;
  for (const Case& c : cases) {
    test::write_text(dir / "start-icons.bin", c.file);
    auto ahead = draw_start_icons(jobs);
    jobs.wait_idle();
    const auto got = ahead->take(pin);
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(*got, c.kept ? marker : fresh) << c.what;
  }
}

}  // namespace
}  // namespace qc
