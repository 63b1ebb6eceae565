#include "device/stream/h264_decoder.h"

#include "device/stream/h264_slices.h"

#include <libyuv/convert_argb.h>
#include <wels/codec_api.h>

#include <cstring>

namespace qc::device {

Result<std::unique_ptr<H264Decoder>> H264Decoder::create() {
  ISVCDecoder* d = nullptr;
  if (WelsCreateDecoder(&d) != 0 || !d) return Failure("could not create the H.264 decoder");
  SDecodingParam param;
  std::memset(&param, 0, sizeof param);
  param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_DEFAULT;
  if (const long rc = d->Initialize(&param); rc != 0) {
    WelsDestroyDecoder(d);
    return Failure("could not start the H.264 decoder (" + std::to_string(rc) + ")");
  }
  return std::unique_ptr<H264Decoder>(new H264Decoder(d));
}

H264Decoder::~H264Decoder() {
  decoder_->Uninitialize();
  WelsDestroyDecoder(decoder_);
}

DecodeOutcome H264Decoder::decode(std::string_view data) {
  if (contains_b_slice(data)) return DecodeError{"H.264 B-frames cannot be decoded"};
  unsigned char* planes[3] = {nullptr, nullptr, nullptr};
  SBufferInfo info;
  std::memset(&info, 0, sizeof info);
  auto rc = decoder_->DecodeFrameNoDelay(reinterpret_cast<const unsigned char*>(data.data()),
                                         static_cast<int>(data.size()), planes, &info);
  if (rc == dsErrorFree && info.iBufferStatus != 1) {
    // Outside Baseline the decoder holds each picture back for reordering, although without B
    // frames display order is decode order: take it now, not one unit late.
    int held = 0;
    if (decoder_->GetOption(DECODER_OPTION_NUM_OF_FRAMES_REMAINING_IN_BUFFER, &held) == 0 && held > 0) {
      std::memset(&info, 0, sizeof info);
      rc = decoder_->FlushFrame(planes, &info);
    }
  }
  if (rc != dsErrorFree) return DecodeError{"H.264 decoding failed (state " + std::to_string(int(rc)) + ")"};
  if (info.iBufferStatus != 1) return NoPicture{};
  const auto& s = info.UsrData.sSystemBuffer;
  if (!planes[0] || !planes[1] || !planes[2] || s.iWidth <= 0 || s.iHeight <= 0)
    return DecodeError{"H.264 decoder gave an empty picture"};
  return YuvPicture{planes[0], planes[1], planes[2], s.iStride[0], s.iStride[1], s.iWidth, s.iHeight};
}

std::optional<Frame> picture_to_frame(const YuvPicture& p) {
  auto pixels = stream::make_pixels(p.width, p.height);
  if (!pixels) return std::nullopt;
  // libyuv's "ARGB" is B, G, R, A in memory: QImage's RGB32 on a little-endian machine.
  if (libyuv::I420ToARGB(p.y, p.y_stride, p.u, p.uv_stride, p.v, p.uv_stride, pixels.get(), p.width * 4, p.width,
                         p.height) != 0)
    return std::nullopt;
  return stream::wrap_frame(std::move(pixels), std::size_t(p.width) * p.height * 4, p.width, p.height);
}

}  // namespace qc::device
