#include "stream/rotate.h"

#include <libyuv/rotate_argb.h>

#include <algorithm>

namespace qc::stream {

std::optional<Frame> rotate_frame(const Frame& frame, int quarter_turns) {
  const int turns = ((quarter_turns % 4) + 4) % 4;
  if (turns == 0 || !frame.pixels) return frame;
  const bool sideways = turns % 2 == 1;
  const int width = sideways ? frame.height : frame.width;
  const int height = sideways ? frame.width : frame.height;
  auto pixels = make_pixels(width, height);
  if (!pixels) return std::nullopt;
  const int out_stride = width * 4;
  if (turns == 2) {
    if (libyuv::ARGBRotate(frame.pixels.get(), int(frame.stride()), pixels.get(), out_stride, frame.width,
                           frame.height, libyuv::kRotate180) != 0)
      return std::nullopt;
  } else {
    // A quarter turn reads a column of the source for every row it writes: turned whole, a
    // 1080x1920 picture missed the cache on every pixel (16 ms). Strips of rows that stay in the
    // cache each become a band of columns.
    constexpr int kStrip = 32;
    const auto mode = turns == 1 ? libyuv::kRotate90 : libyuv::kRotate270;
    for (int y0 = 0; y0 < frame.height; y0 += kStrip) {
      const int rows = std::min(kStrip, frame.height - y0);
      // Row y of the source becomes column H-1-y (90) or column y (270).
      const int column = turns == 1 ? frame.height - y0 - rows : y0;
      if (libyuv::ARGBRotate(frame.pixels.get() + std::size_t(y0) * frame.stride(), int(frame.stride()),
                             pixels.get() + std::size_t(column) * 4, out_stride, frame.width, rows, mode) != 0)
        return std::nullopt;
    }
  }
  return wrap_frame(std::move(pixels), std::size_t(width) * height * 4, width, height);
}

}  // namespace qc::stream
