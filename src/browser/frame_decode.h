#pragma once
// A stream frame's picture: standard Base64 (padding required, no white space) of a JPEG, decoded
// straight into BGRA bytes, which is the memory layout of a QImage in RGB32.

#include <QtGui/QImage>

#include <optional>
#include <string>
#include <string_view>

#include "stream/jpeg_decoder.h"

namespace qc::browser {

// Strict standard Base64: the alphabet A-Z a-z 0-9 + /, "=" padding to a multiple of four, unused
// trailing bits zero. False (and `out` unspecified) for anything else.
bool decode_base64(std::string_view text, std::string& out);

// One decoder per stream thread: it keeps its JPEG decoder and its scratch buffer.
class FrameDecoder {
 public:
  // The picture of a Base64 JPEG; none when either layer fails, or when the JPEG's header
  // declares a side longer than `max_side` (checked before any pixel buffer is made).
  std::optional<QImage> decode(std::string_view base64, int max_side);
  // The same from JPEG bytes.
  std::optional<QImage> decode_jpeg(std::string_view jpeg, int max_side);

 private:
  stream::JpegDecoder jpeg_;
  std::string bytes_;
};

}  // namespace qc::browser
