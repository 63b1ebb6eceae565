#include "stream/jpeg_decoder.h"

#include <QtGui/QImage>

#include <turbojpeg.h>

namespace qc::stream {

JpegDecoder::JpegDecoder() : handle_(tjInitDecompress()) {}

JpegDecoder::~JpegDecoder() {
  if (handle_) tjDestroy(static_cast<tjhandle>(handle_));
}

bool JpegDecoder::header(std::string_view jpeg, int max_side, int& width, int& height) {
  if (!handle_ || jpeg.empty()) return false;
  int subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(static_cast<tjhandle>(handle_), reinterpret_cast<const unsigned char*>(jpeg.data()),
                          static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colorspace) != 0)
    return false;
  return width > 0 && height > 0 && width <= max_side && height <= max_side;
}

bool JpegDecoder::decompress(std::string_view jpeg, unsigned char* out, int width, int stride, int height) {
  // BGRA with the alpha byte set is RGB32's layout on a little-endian machine.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  return tjDecompress2(static_cast<tjhandle>(handle_), reinterpret_cast<const unsigned char*>(jpeg.data()),
                       static_cast<unsigned long>(jpeg.size()), out, width, stride, height, TJPF_BGRA,
                       TJFLAG_NOREALLOC) == 0;
}

std::optional<QImage> JpegDecoder::decode_image(std::string_view jpeg, int max_side) {
  int width = 0, height = 0;
  if (!header(jpeg, max_side, width, height)) return std::nullopt;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  if (!decompress(jpeg, image.bits(), width, int(image.bytesPerLine()), height)) return std::nullopt;
  return image;
}

std::optional<Frame> JpegDecoder::decode_frame(std::string_view jpeg, int max_side) {
  int width = 0, height = 0;
  if (!header(jpeg, max_side, width, height)) return std::nullopt;
  auto pixels = make_pixels(width, height);
  if (!pixels) return std::nullopt;
  if (!decompress(jpeg, pixels.get(), width, width * 4, height)) return std::nullopt;
  return wrap_frame(std::move(pixels), std::size_t(width) * height * 4, width, height);
}

}  // namespace qc::stream
