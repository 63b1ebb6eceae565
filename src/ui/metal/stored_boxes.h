#pragma once
// The file of rasterised boxes kept between runs: a header naming the build that made them, then
// each box's descriptor and pixels, then a checksum. Boxes are only ever taken back by a run of
// the same build, so a change of the rasteriser can never bring back old pixels.
#include <string>
#include <string_view>
#include <vector>

#include "ui/metal/raster_cache.h"

namespace qc::metal {

std::string encode_stored_boxes(std::string_view build, const std::vector<StoredBox>& boxes);

// The boxes of `bytes`; none when they were written by another build or format, or are damaged.
std::vector<StoredBox> decode_stored_boxes(std::string_view bytes, std::string_view build);

}  // namespace qc::metal
