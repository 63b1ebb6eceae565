#pragma once
// The file of rasterised boxes kept between runs: a header naming the build that made them, then
// each box's descriptor and pixels, then a checksum. Boxes are only ever taken back by a run of
// the same build, so a change of the rasteriser can never bring back old pixels.
//
// Each box's pixels start on a 16-byte boundary of the file, so that the images read back can
// point into the bytes (a mapping of the file) instead of copying them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/metal/raster_cache.h"

namespace qc::metal {

std::string encode_stored_boxes(std::string_view build, const std::vector<StoredBox>& boxes);

// The boxes of `bytes`; none when they were written by another build or format, or are damaged.
// The images are read-only views of `bytes`, which `owner` keeps where they are: every image
// holds it until the last of them goes. `bytes` must start on a 16-byte boundary (a mapping or
// an allocation), else nothing is taken.
std::vector<StoredBox> decode_stored_boxes(std::string_view bytes, std::shared_ptr<const void> owner,
                                           std::string_view build);
// The same for bytes the caller keeps no longer: they are copied once, for the images to hold.
std::vector<StoredBox> decode_stored_boxes(std::string_view bytes, std::string_view build);

}  // namespace qc::metal
