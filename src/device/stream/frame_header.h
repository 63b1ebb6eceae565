#pragma once
// The emulator bridge's binary messages: an optional 16-byte "SEMU" header (version 1; bit 0 of
// byte 5 marks a keyframe) in front of H.264 Annex-B data.

#include <string_view>

namespace qc::device {

inline constexpr std::size_t kFrameHeaderBytes = 16;

struct VideoChunk {
  std::string_view data;  // what the decoder is fed
  bool keyframe = false;
  bool has_header = false;
};

// With a header (at least 17 bytes, "SEMU", version 1): the data after it and the header's
// keyframe flag. Otherwise the whole message, a keyframe when it holds an IDR slice.
VideoChunk split_frame_header(std::string_view message);

// Whether Annex-B data holds a NAL unit of type 5 (an IDR slice).
bool contains_idr(std::string_view data);

}  // namespace qc::device
