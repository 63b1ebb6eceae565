#pragma once
// Buffers for frames' pixels. A phone screen's frame is 8 MiB and one is made for every picture,
// up to 60 a second: buffers of that size are mapped on huge-page boundaries with the huge-page
// hint (writing and reading them walks far fewer page tables, the costliest part of a conversion
// on a virtual machine) and, when their last frame is gone, kept for the next frame instead of
// being mapped and faulted in again.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qc::stream {

// A buffer of at least `bytes`, not cleared; none when it cannot be had.
std::shared_ptr<std::uint8_t[]> take_pixels(std::size_t bytes);

}  // namespace qc::stream
