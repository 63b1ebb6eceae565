#include "ui/metal/stored_boxes.h"

#include "store/cache_bytes.h"

#include <cstdint>
#include <optional>

namespace qc::metal {
namespace {

using cache_bytes::put;

constexpr std::string_view kMagic = "QCBOXES\n";
constexpr std::uint32_t kFormat = 2;
// Where each box's pixels start: the painter's fast paths like their rows 16-byte aligned.
constexpr std::size_t kPixelAlignment = 16;
constexpr std::uint32_t kLongestDescriptor = 1 << 16;
constexpr std::uint32_t kLargestSide = 1 << 14;

std::size_t padding_to_pixels(std::size_t offset) { return (kPixelAlignment - offset % kPixelAlignment) % kPixelAlignment; }

// Lets an image hold what its pixels point into.
void release_owner(void* owner) { delete static_cast<std::shared_ptr<const void>*>(owner); }


}  // namespace

std::string encode_stored_boxes(std::string_view build, const std::vector<StoredBox>& boxes) {
  std::string out = cache_bytes::begin(kMagic, kFormat, build);
  std::uint32_t count = 0;
  for (const StoredBox& box : boxes)
    if (box.image.format() == QImage::Format_ARGB32_Premultiplied) ++count;
  put(out, count);
  for (const StoredBox& box : boxes) {
    const QImage& image = box.image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) continue;
    put(out, std::uint32_t(box.descriptor.size()));
    out.append(box.descriptor);
    put(out, std::uint32_t(image.width()));
    put(out, std::uint32_t(image.height()));
    put(out, float(image.devicePixelRatio()));
    out.append(padding_to_pixels(out.size()), '\0');
    for (int y = 0; y < image.height(); ++y)
      out.append(reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()) * 4);
  }
  cache_bytes::end(out);
  return out;
}

std::vector<StoredBox> decode_stored_boxes(std::string_view bytes, std::shared_ptr<const void> owner,
                                           std::string_view build) {
  if (reinterpret_cast<std::uintptr_t>(bytes.data()) % kPixelAlignment != 0) return {};
  std::optional<cache_bytes::Reader> opened = cache_bytes::open(bytes, kMagic, kFormat, build);
  if (!opened) return {};
  cache_bytes::Reader& in = *opened;
  const auto count = in.take<std::uint32_t>();
  if (!count) return {};
  std::vector<StoredBox> boxes;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto descriptor_size = in.take<std::uint32_t>();
    if (!descriptor_size || *descriptor_size > kLongestDescriptor) return {};
    const auto descriptor = in.take_bytes(*descriptor_size);
    const auto w = in.take<std::uint32_t>(), h = in.take<std::uint32_t>();
    const auto dpr = in.take<float>();
    if (!descriptor || !w || !h || !dpr || *w == 0 || *h == 0 || *w > kLargestSide || *h > kLargestSide || !(*dpr > 0))
      return {};
    if (!in.take_bytes(padding_to_pixels(in.offset()))) return {};
    const std::size_t row = std::size_t(*w) * 4;
    const auto pixels = in.take_bytes(row * *h);
    if (!pixels) return {};
    // Over const data: a write to the image (or its non-const bits) detaches it to a copy, so
    // the read-only mapping is never written.
    auto* held = new std::shared_ptr<const void>(owner);
    QImage image(reinterpret_cast<const uchar*>(pixels->data()), int(*w), int(*h), qsizetype(row),
                 QImage::Format_ARGB32_Premultiplied, release_owner, held);
    if (image.isNull()) {  // then the image never calls its clean-up
      delete held;
      return {};
    }
    image.setDevicePixelRatio(*dpr);
    boxes.push_back({std::string(*descriptor), std::move(image)});
  }
  if (!in.rest.empty()) return {};
  return boxes;
}

std::vector<StoredBox> decode_stored_boxes(std::string_view bytes, std::string_view build) {
  // A heap block of a string this long starts on a 16-byte boundary.
  auto copy = std::make_shared<const std::string>(bytes);
  return decode_stored_boxes(*copy, copy, build);
}

}  // namespace qc::metal
