#pragma once
// A decoded picture: BGRA bytes (Qt's ARGB32 order on a little-endian machine, alpha 0xff) in a
// buffer shared by reference count. The view wraps the same bytes in a QImage, never a copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class QImage;

namespace qc::stream {

struct Frame {
  std::shared_ptr<std::uint8_t[]> pixels;  // width * height * 4 bytes, rows without padding
  int width = 0;
  int height = 0;
  std::uint64_t id = 0;  // process-wide, one per frame made

  std::size_t stride() const { return std::size_t(width) * 4; }
  // An image over this frame's bytes; it keeps them alive as long as it (or a copy) lives.
  QImage image() const;
};

// A buffer for a W x H picture (large ones reused, see pixel_pool.h), not cleared (a decoder
// writes every byte); none when W x H x 4
// overflows or a side is not positive.
std::shared_ptr<std::uint8_t[]> make_pixels(int width, int height);
// Wraps the buffer as a frame with a fresh id; none when W x H x 4 overflows or exceeds `size`.
std::optional<Frame> wrap_frame(std::shared_ptr<std::uint8_t[]> pixels, std::size_t size, int width, int height);
std::uint64_t next_frame_id();

}  // namespace qc::stream
