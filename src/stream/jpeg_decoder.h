#pragma once
// JPEG straight into BGRA with TurboJPEG. One decoder per stream thread: it keeps its instance.

#include <optional>
#include <string_view>

#include "stream/frame.h"

class QImage;

namespace qc::stream {

class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // None when the bytes do not decode, or when the header declares a side longer than
  // `max_side` (checked before any pixel buffer is made).
  std::optional<QImage> decode_image(std::string_view jpeg, int max_side);
  std::optional<Frame> decode_frame(std::string_view jpeg, int max_side);

 private:
  bool header(std::string_view jpeg, int max_side, int& width, int& height);
  bool decompress(std::string_view jpeg, unsigned char* out, int width, int stride, int height);

  void* handle_ = nullptr;
};

}  // namespace qc::stream
