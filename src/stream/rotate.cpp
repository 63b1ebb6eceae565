#include "stream/rotate.h"

#include <libyuv/rotate_argb.h>

namespace qc::stream {

std::optional<Frame> rotate_frame(const Frame& frame, int quarter_turns) {
  const int turns = ((quarter_turns % 4) + 4) % 4;
  if (turns == 0 || !frame.pixels) return frame;
  const bool sideways = turns % 2 == 1;
  const int width = sideways ? frame.height : frame.width;
  const int height = sideways ? frame.width : frame.height;
  auto pixels = make_pixels(width, height);
  if (!pixels) return std::nullopt;
  const auto mode = turns == 1 ? libyuv::kRotate90 : turns == 2 ? libyuv::kRotate180 : libyuv::kRotate270;
  if (libyuv::ARGBRotate(frame.pixels.get(), int(frame.stride()), pixels.get(), width * 4, frame.width, frame.height,
                         mode) != 0)
    return std::nullopt;
  return wrap_frame(std::move(pixels), std::size_t(width) * height * 4, width, height);
}

}  // namespace qc::stream
