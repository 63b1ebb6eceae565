#pragma once
// A device screenshot as device_screenshot answers it: the PNG's size from its header, and the
// copy left in the temporary folder for the agent.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qc::device {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PngSize&) const = default;
};
// From the IHDR chunk of a PNG longer than 23 bytes; 0 by 0 for anything else.
PngSize png_size(std::string_view bytes);

// "quorline-device-<ms>.png" in `folder`, made new and private (0600) and never through a link
// someone left at that name; none when it could not be written whole (nothing is left then).
std::optional<std::filesystem::path> save_screenshot_copy(std::string_view bytes, const std::filesystem::path& folder,
                                                          std::int64_t now_ms);

// TMPDIR when set, else the system's temporary folder.
std::filesystem::path screenshot_folder();

}  // namespace qc::device
