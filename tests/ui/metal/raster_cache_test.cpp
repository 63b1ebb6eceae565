// The shadow boxes' shared raster cache, reached by the render threads of several windows at
// once, seeded with the boxes an earlier run kept; the rasteriser splitting large boxes over the
// jobs pool.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "jobs/jobs.h"
#include "ui/metal/box_paint.h"
#include "ui/metal/raster_cache.h"
#include "ui/metal/stored_boxes.h"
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

BoxParams popover_box(float width) {
  BoxParams p;
  p.width = width;
  p.height = 120;
  p.radius = 16;
  p.fill = solid_fill(premultiplied(bone().popover_bg));
  p.shadows = bone().popover_shadow;
  return p;
}

std::shared_future<std::vector<StoredBox>> ready(std::vector<StoredBox> boxes) {
  std::promise<std::vector<StoredBox>> p;
  p.set_value(std::move(boxes));
  return p.get_future().share();
}

TEST(StoredBoxes, KeptBoxesComeBackForTheSameBuildOnly) {
  const std::string one = box_descriptor(popover_box(200), 1), two = box_descriptor(popover_box(201), 2);
  const QImage first = rasterize_box(prepare_box(popover_box(200)), 1);
  const QImage second = rasterize_box(prepare_box(popover_box(201)), 2);
  const std::string bytes = encode_stored_boxes("build a", {{one, first}, {two, second}});

  const std::vector<StoredBox> back = decode_stored_boxes(bytes, "build a");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].descriptor, one);
  EXPECT_EQ(back[0].image, first);
  EXPECT_EQ(back[1].image, second);
  EXPECT_EQ(back[1].image.devicePixelRatio(), 2.0);

  // Another build's file, a cut one, a changed byte, and no file at all give nothing.
  EXPECT_TRUE(decode_stored_boxes(bytes, "build b").empty());
  EXPECT_TRUE(decode_stored_boxes(std::string_view(bytes).substr(0, bytes.size() - 100), "build a").empty());
  std::string flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x10;
  EXPECT_TRUE(decode_stored_boxes(flipped, "build a").empty());
  EXPECT_TRUE(decode_stored_boxes("", "build a").empty());
}

TEST(RasterCache, SeededBoxesAreTakenOnlyForTheirOwnDescriptor) {
  const std::string kept = box_descriptor(popover_box(200), 1);
  const QImage kept_image = filled(8, 7);
  RasterCache cache;
  cache.seed(ready({{kept, kept_image}, {"no box at all", filled(8, 9)}}));
  int made = 0, heard = 0;
  cache.on_new_image([&] { ++heard; });
  auto make = [&] {
    ++made;
    return filled(8, 1);
  };

  EXPECT_EQ(cache.get(descriptor_key(kept), kept, make), kept_image);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(heard, 0);
  // A descriptor under another's key (a collision) is rasterised, never given the other's pixels.
  const std::string other = box_descriptor(popover_box(300), 1);
  EXPECT_EQ(cache.get(descriptor_key(kept), other, make), filled(8, 1));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(heard, 1);

  // To keep: this run's boxes, newest first, then the seed this run never asked for.
  const std::vector<StoredBox> keep = cache.to_store(1 << 20);
  ASSERT_EQ(keep.size(), 2u);
  EXPECT_EQ(keep[0].descriptor, other);
  EXPECT_EQ(keep[1].descriptor, "no box at all");
  EXPECT_EQ(cache.to_store(filled(8, 0).sizeInBytes()).size(), 1u);
}

}  // namespace
}  // namespace qc::metal
