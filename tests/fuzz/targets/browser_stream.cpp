// The browser stream's messages as they come off the socket, and a frame's Base64 JPEG decoded
// into an image (its declared size bounded before any pixel buffer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "browser/browser_stream.h"
#include "browser/frame_decode.h"
#include "browser/stream_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qc::browser::FrameDecoder decoder;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    // The JPEG layer alone, as a frame's picture after its Base64.
    if (auto image = decoder.decode_jpeg(text, 4096))
      if (image->width() > 4096 || image->height() > 4096) std::abort();
    return 0;
  }
  auto message = qc::browser::parse_stream_message(text);
  if (message && message->kind == qc::browser::StreamMessage::Kind::Frame)
    (void)qc::browser::decode_frame(decoder, *message, 1);
  return 0;
}
