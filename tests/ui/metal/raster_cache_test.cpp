// The shadow boxes' shared raster cache, reached by the render threads of several windows at
// once, and the rasteriser splitting large boxes over the jobs pool.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "jobs/jobs.h"
#include "ui/metal/box_paint.h"
#include "ui/metal/raster_cache.h"
#include "ui/themes/palette.h"

namespace qc::metal {
namespace {

QImage filled(int side, std::uint64_t key) {
  QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor::fromRgb(QRgb(0xff000000u | std::uint32_t(key * 2654435761u))));
  return img;
}

TEST(RasterCache, ManyThreadsAtOnceKeepItWholeAndWithinBudget) {
  const qsizetype one = filled(16, 0).sizeInBytes();
  RasterCache cache(one * 20);  // small: the threads evict all the time
  std::atomic<int> made{0}, wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3000; ++i) {
        const std::uint64_t key = std::uint64_t((i * 7 + t) % 40);
        const QImage img = cache.get(key, [&] {
          ++made;
          return filled(16, key);
        });
        if (img != filled(16, key)) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(cache.bytes(), one * 20);
  EXPECT_EQ(cache.bytes(), qsizetype(cache.size()) * one);
  EXPECT_GT(made.load(), 40);  // evicted images were made again

  // A key that is there is never made again.
  RasterCache roomy;
  int calls = 0;
  roomy.get(1, [&] {
    ++calls;
    return filled(8, 1);
  });
  roomy.get(1, [&] {
    ++calls;
    return filled(8, 1);
  });
  EXPECT_EQ(calls, 1);
}

TEST(RasterizeBox, BandsOverTheJobsPoolGiveTheSamePixels) {
  BoxParams popover;
  popover.width = 320;
  popover.height = 240;
  popover.radius = 16;
  popover.fill = solid_fill(premultiplied(bone().popover_bg));
  popover.shadows = bone().popover_shadow;
  const PreparedBox box = prepare_box(popover);
  jobs::Jobs jobs;
  const QImage alone = rasterize_box(box, 2.0f);
  const QImage banded = rasterize_box(box, 2.0f, &jobs);
  ASSERT_GT(std::int64_t(alone.width()) * alone.height(), 60000);  // large enough to be split
  EXPECT_EQ(alone, banded);
}

}  // namespace
}  // namespace qc::metal
