// The kept boxes' file read back in place: the images point into the bytes (a mapping of the
// file), each box's pixels start aligned whatever its descriptor's length, the images hold the
// bytes until the last of them goes, and a file of another build, format or size, a damaged or
// a cut one gives nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "store/cache_bytes.h"
#include "store/mapped_file.h"
#include "support/temp_dir.h"
#include "ui/metal/stored_boxes.h"

namespace qc::metal {
namespace {

// Premultiplied pixels that differ everywhere, so a shifted or swapped row shows.
QImage patterned(int w, int h, int seed, qreal dpr = 1) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = 64 + (x * 7 + y * 13 + seed * 31) % 192;
      image.setPixel(x, y, qRgba((x + seed) % (a + 1), (y * 3) % (a + 1), (x ^ y) % (a + 1), a));
    }
  image.setDevicePixelRatio(dpr);
  return image;
}

bool points_into(const QImage& image, std::string_view bytes) {
  const auto* at = reinterpret_cast<const char*>(image.constBits());
  return at >= bytes.data() && at + image.sizeInBytes() <= bytes.data() + bytes.size();
}

// The file as this program's readers expect it, written field by field, so that a test can
// make what the encoder never writes: an earlier format, pixels that are not padded, sizes out
// of range. The checksum is the reader's own.
struct BoxFields {
  std::string descriptor;
  std::uint32_t width, height;
  float dpr;
};

using cache_bytes::put;

std::string written_by_hand(std::uint32_t format, bool padded, std::string_view build, const std::vector<BoxFields>& boxes) {
  std::string out = "QCBOXES\n";
  put(out, format);
  put(out, std::uint32_t(build.size()));
  out.append(build);
  put(out, std::uint32_t(boxes.size()));
  for (const BoxFields& box : boxes) {
    put(out, std::uint32_t(box.descriptor.size()));
    out.append(box.descriptor);
    put(out, box.width);
    put(out, box.height);
    put(out, box.dpr);
    if (padded) out.append((16 - out.size() % 16) % 16, '\0');
    out.append(std::size_t(box.width) * box.height * 4, char(0x40));
  }
  put(out, cache_bytes::checksum(out));
  return out;
}

TEST(StoredBoxes, PixelsStartAlignedWhateverTheDescriptorsAndAreReadInPlace) {
  // Descriptor lengths and widths that would leave the pixels anywhere on a 16-byte line.
  const struct {
    std::size_t descriptor;
    int w, h;
    qreal dpr;
  } cases[] = {{1, 3, 2, 1}, {2, 1, 1, 2}, {3, 5, 7, 1.5}, {5, 16, 3, 1}, {6, 7, 1, 3}, {7, 2, 9, 1},
               {13, 33, 4, 2}, {16, 4, 4, 1}, {17, 1, 17, 1}, {300, 11, 6, 2}};
  std::vector<StoredBox> boxes;
  int seed = 0;
  for (const auto& c : cases) boxes.push_back({std::string(c.descriptor, char('a' + seed % 26)), patterned(c.w, c.h, ++seed, c.dpr)});
  const std::string bytes = encode_stored_boxes("build a", boxes);
  // As a mapping would give them: on a boundary, kept by the owner.
  auto held = std::make_shared<const std::string>(bytes);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(held->data()) % 16, 0u);

  const std::vector<StoredBox> back = decode_stored_boxes(*held, held, "build a");
  ASSERT_EQ(back.size(), boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "descriptor of " << cases[i].descriptor << " bytes, " << cases[i].w << "x"
                                    << cases[i].h);
    const QImage& image = back[i].image;
    EXPECT_EQ(back[i].descriptor, boxes[i].descriptor);
    EXPECT_EQ(image, boxes[i].image);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.devicePixelRatio(), cases[i].dpr);
    EXPECT_TRUE(points_into(image, *held)) << "the pixels were copied";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % 16, 0u);
    for (int y = 0; y < image.height(); ++y) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(image.constScanLine(y)) % 4, 0u);
  }

  // Bytes off the boundary are not taken in place; handed over to be copied, they are.
  std::string shifted(bytes.size() + 1, '\0');
  std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
  const std::string_view off(shifted.data() + 1, bytes.size());
  EXPECT_TRUE(decode_stored_boxes(off, std::make_shared<int>(0), "build a").empty());
  const std::vector<StoredBox> copied = decode_stored_boxes(off, "build a");
  ASSERT_EQ(copied.size(), boxes.size());
  EXPECT_EQ(copied.back().image, boxes.back().image);
  EXPECT_FALSE(points_into(copied.back().image, off));
}

TEST(StoredBoxes, FilesOfAnotherFormatOrWithSizesOutOfRangeAreRefused) {
  const BoxFields fine{"xyz", 5, 3, 2};
  const struct {
    const char* what;
    std::uint32_t format;
    bool padded;
    std::vector<BoxFields> boxes;
    bool taken;
  } cases[] = {
      {"this format", 2, true, {fine, {"a", 1, 1, 1}}, true},
      {"the earlier format, unpadded", 1, false, {fine}, false},
      {"the earlier format number on padded boxes", 1, true, {fine}, false},
      {"this format number on unpadded boxes", 2, false, {fine}, false},
      {"a later format", 3, true, {fine}, false},
      {"no boxes", 2, true, {}, false},
      {"a descriptor over 64 KiB", 2, true, {{std::string((1 << 16) + 1, 'd'), 1, 1, 1}}, false},
      {"no width", 2, true, {{"d", 0, 3, 1}}, false},
      {"no height", 2, true, {{"d", 3, 0, 1}}, false},
      {"a side over 16384", 2, true, {{"d", (1 << 14) + 1, 1, 1}}, false},
      {"a zero scale", 2, true, {{"d", 1, 1, 0}}, false},
      {"a negative scale", 2, true, {{"d", 1, 1, -1}}, false},
      {"a scale that is no number", 2, true, {{"d", 1, 1, std::numeric_limits<float>::quiet_NaN()}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<StoredBox> back = decode_stored_boxes(written_by_hand(c.format, c.padded, "b", c.boxes), "b");
    EXPECT_EQ(back.size(), c.taken ? c.boxes.size() : 0u);
    if (c.taken) {
      EXPECT_EQ(back[0].image.pixel(4, 2), 0x40404040u);
    }
  }
}

TEST(StoredBoxes, EveryCutAndEveryChangedByteIsRefused) {
  const std::string bytes = encode_stored_boxes("build a", {{"one", patterned(3, 2, 1)}, {"three", patterned(2, 5, 2, 2)}});
  ASSERT_EQ(decode_stored_boxes(bytes, "build a").size(), 2u);
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_TRUE(decode_stored_boxes(std::string_view(bytes).substr(0, size), "build a").empty()) << size << " bytes";
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] ^= 0x04;
    EXPECT_TRUE(decode_stored_boxes(changed, "build a").empty()) << "byte " << at;
  }
  std::string longer = bytes + '\0';
  EXPECT_TRUE(decode_stored_boxes(longer, "build a").empty());
}

TEST(StoredBoxes, ReadFromDiskThroughAMappingTheImagesOutliveEverythingElse) {
  test::TempDir dir;
  const auto file = dir / "boxes.bin";
  const QImage first = patterned(9, 4, 1), second = patterned(6, 6, 2, 2);
  {
    std::ofstream(file, std::ios::binary) << encode_stored_boxes("build a", {{"first", first}, {"second!", second}});
  }
  std::weak_ptr<const MappedFile> watch;
  std::optional<QImage> kept_first, kept_second;
  {
    std::shared_ptr<const MappedFile> mapped = map_whole_file(file);
    ASSERT_TRUE(mapped);
    watch = mapped;
    std::vector<StoredBox> boxes = decode_stored_boxes(mapped->bytes(), mapped, "build a");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(points_into(boxes[0].image, mapped->bytes()));
    kept_first = boxes[0].image;
    kept_second = boxes[1].image;

    // A write to the only image over its pixels goes to a copy of its own, never into the
    // read-only mapping.
    QImage sole = std::move(decode_stored_boxes(mapped->bytes(), mapped, "build a")[0].image);
    ASSERT_TRUE(points_into(sole, mapped->bytes()));
    sole.setPixel(0, 0, 0u);
    EXPECT_EQ(sole.pixel(0, 0), 0u);
    EXPECT_FALSE(points_into(sole, mapped->bytes()));
  }
  // The file replaced as the program saves it, by a rename over it: the mapping holds the old one.
  {
    std::ofstream(dir / "new", std::ios::binary) << "something else";
  }
  std::filesystem::rename(dir / "new", file);
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(*kept_first, first);

  kept_first.reset();
  ASSERT_FALSE(watch.expired()) << "unmapped while an image still points into it";
  EXPECT_EQ(*kept_second, second);
  EXPECT_EQ(kept_second->devicePixelRatio(), 2.0);
  kept_second.reset();
  EXPECT_TRUE(watch.expired()) << "the last image left the mapping behind";
}

TEST(StoredBoxes, AnEmptyOrMissingFileGivesNoBoxes) {
  test::TempDir dir;
  { std::ofstream(dir / "empty", std::ios::binary); }
  const auto empty = map_whole_file(dir / "empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bytes().empty());
  EXPECT_TRUE(decode_stored_boxes(empty->bytes(), empty, "build a").empty());
  EXPECT_FALSE(map_whole_file(dir / "missing"));
  { std::ofstream(dir / "short", std::ios::binary) << "QCBOXES\n"; }
  const auto short_one = map_whole_file(dir / "short");
  ASSERT_TRUE(short_one);
  EXPECT_TRUE(decode_stored_boxes(short_one->bytes(), short_one, "build a").empty());
}

}  // namespace
}  // namespace qc::metal
