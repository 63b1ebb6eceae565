#pragma once
// H.264 Annex-B access units to pictures with OpenH264, each unit's picture at once
// (DecodeFrameNoDelay), and its I420 planes to BGRA with libyuv in Qt's ARGB32 order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "core/result.h"
#include "stream/frame.h"

class ISVCDecoder;

namespace qc::device {

using Frame = stream::Frame;

// A decoded picture's planes, valid until the decoder's next call.
struct YuvPicture {
  const std::uint8_t* y = nullptr;
  const std::uint8_t* u = nullptr;
  const std::uint8_t* v = nullptr;
  int y_stride = 0;
  int uv_stride = 0;
  int width = 0;
  int height = 0;
};

struct DecodeError {
  std::string text;
};
struct NoPicture {};
using DecodeOutcome = std::variant<DecodeError, NoPicture, YuvPicture>;

class H264Decoder {
 public:
  // A decoder with OpenH264's default settings; the failure's text otherwise.
  static Result<std::unique_ptr<H264Decoder>> create();
  ~H264Decoder();
  H264Decoder(const H264Decoder&) = delete;
  H264Decoder& operator=(const H264Decoder&) = delete;

  // One access unit: its picture at once, no picture yet (parameter sets alone), or an error,
  // also for a unit with B slices, which OpenH264 would turn into a wrong picture.
  DecodeOutcome decode(std::string_view annex_b);

 private:
  explicit H264Decoder(ISVCDecoder* decoder) : decoder_(decoder) {}
  ISVCDecoder* decoder_;
};

// The picture in BGRA, a buffer of exactly width x height x 4 bytes; none when it cannot be made.
std::optional<Frame> picture_to_frame(const YuvPicture& picture);

}  // namespace qc::device
