#pragma once
// An image attachment as the agents' protocols carry it: a media type and base64 data.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qc {

struct AgentImage {
  std::string media_type;  // "image/png", "image/jpeg", "image/gif" or "image/webp"
  std::string base64;      // standard alphabet, with padding
};

// The largest image file that is sent to an agent.
inline constexpr std::uintmax_t kMaxAgentImageBytes = 5u * 1024u * 1024u;

// Standard base64 with padding.
std::string encode_base64(std::string_view bytes);

// The media type of an image attachment by its file extension (png, jpg, jpeg, gif, webp,
// in any letter case); none for every other file.
std::optional<std::string_view> image_media_type(const std::filesystem::path& path);

// The attachment as an image for an agent: none when it is no image by its extension, is larger
// than kMaxAgentImageBytes, or cannot be read.
std::optional<AgentImage> load_agent_image(const std::filesystem::path& path);

}  // namespace qc
