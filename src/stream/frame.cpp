#include "stream/frame.h"

#include "stream/pixel_pool.h"

#include <QtGui/QImage>

#include <atomic>
#include <limits>

namespace qc::stream {
namespace {

std::optional<std::size_t> frame_bytes(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto w = std::size_t(width), h = std::size_t(height);
  if (w > std::numeric_limits<std::size_t>::max() / 4 / h) return std::nullopt;
  // QImage takes its bytes per line as an int.
  if (w * 4 > std::size_t(std::numeric_limits<int>::max())) return std::nullopt;
  return w * h * 4;
}

void release_pixels(void* holder) { delete static_cast<std::shared_ptr<std::uint8_t[]>*>(holder); }

}  // namespace

std::uint64_t next_frame_id() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::shared_ptr<std::uint8_t[]> make_pixels(int width, int height) {
  auto bytes = frame_bytes(width, height);
  if (!bytes) return nullptr;
  return take_pixels(*bytes);
}

std::optional<Frame> wrap_frame(std::shared_ptr<std::uint8_t[]> pixels, std::size_t size, int width, int height) {
  auto bytes = frame_bytes(width, height);
  if (!pixels || !bytes || *bytes > size) return std::nullopt;
  return Frame{std::move(pixels), width, height, next_frame_id()};
}

QImage Frame::image() const {
  if (!pixels) return {};
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  return QImage(pixels.get(), width, height, int(stride()), QImage::Format_RGB32, release_pixels,
                new std::shared_ptr<std::uint8_t[]>(pixels));
}

}  // namespace qc::stream
