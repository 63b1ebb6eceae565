#pragma once
// Quarter turns of a decoded picture, clockwise (libyuv's ARGB rotation: four bytes a pixel, so
// BGRA turns as well).

#include <optional>

#include "stream/frame.h"

namespace qc::stream {

// `quarter_turns` clockwise, taken modulo 4; 0 gives the frame itself. A turn of 90 degrees moves
// the pixel at column x, row y of a W x H picture to column H-1-y, row x.
std::optional<Frame> rotate_frame(const Frame& frame, int quarter_turns);

}  // namespace qc::stream
