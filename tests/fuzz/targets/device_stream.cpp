// The device streams' input from the hub: emulator bridge messages (an optional "SEMU" header,
// then H.264 fed to the decoder and any picture turned into BGRA), and a simulator's MJPEG reply
// in reads of the sizes the input picks (its head bounded, its images decoded and turned).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/stream/frame_header.h"
#include "device/stream/h264_decoder.h"
#include "device/stream/mjpeg_cutter.h"
#include "stream/jpeg_decoder.h"
#include "stream/rotate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    static auto decoder = qc::device::H264Decoder::create();
    const auto chunk = qc::device::split_frame_header(text);
    if (chunk.has_header && chunk.data.size() != text.size() - qc::device::kFrameHeaderBytes) std::abort();
    (void)qc::device::contains_idr(text);
    const auto out = (*decoder)->decode(chunk.data);
    if (const auto* p = std::get_if<qc::device::YuvPicture>(&out)) (void)qc::device::picture_to_frame(*p);
    return 0;
  }
  // Reads of 1 to 64 bytes, as the second byte says, so heads and markers split anywhere.
  static qc::stream::JpegDecoder jpeg;
  qc::device::MjpegCutter cutter;
  std::vector<std::string> frames;
  const std::size_t step = 1 + (data[0] >> 2);
  for (std::size_t at = 0; at < text.size(); at += step) {
    if (cutter.feed(text.substr(at, step), frames)) break;
    if (cutter.buffered() > qc::device::kMaxMjpegBuffer + step) std::abort();
    for (const auto& f : frames) {
      // The end marker is looked for from the start marker's third byte on: FF D8 FF D9 is an image.
      if (f.size() < 4 || f.compare(0, 3, "\xff\xd8\xff") != 0 || f.compare(f.size() - 2, 2, "\xff\xd9") != 0)
        std::abort();
      if (auto frame = jpeg.decode_frame(f, 2048)) (void)qc::stream::rotate_frame(*frame, 1 + (data[0] >> 6));
    }
    frames.clear();
  }
  return 0;
}
