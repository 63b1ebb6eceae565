#include "main/start_icons.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "assets/icon_assets.h"
#include "jobs/jobs.h"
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

// A start keeps the icons it asked for; the next one finds them drawn, the same pixels the
// provider would draw, before anything asks.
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
  first->heard(pin);
  first->heard(pen);
  keep_start_icons(jobs, *first);
  jobs.wait_idle();
  const auto file = home.path() / "cache/quorline-code/start-icons.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(test::read_text(file), encode_start_icons({pin, pen}));

  auto next = draw_start_icons(jobs);
  jobs.wait_idle();
  const auto drawn = next->take(pen);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(*drawn, draw_icon_request(icon_assets(), pen));
  EXPECT_TRUE(next->take(pin));
  next->heard(pen);
  next->heard(pin);
  keep_start_icons(jobs, *next);
  jobs.wait_idle();
  EXPECT_EQ(test::read_text(file), encode_start_icons({pen, pin})) << "the order this start asked in";

  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, old);
  auto same = draw_start_icons(jobs);
  same->heard(pen);
  same->heard(pin);
  keep_start_icons(jobs, *same);
  jobs.wait_idle();
  EXPECT_EQ(std::filesystem::last_write_time(file), old) << "the same list is not written again";
}

}  // namespace
}  // namespace qc
