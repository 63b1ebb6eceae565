#include "browser/frame_decode.h"

#include <array>
#include <cstdint>

namespace qc::browser {
namespace {

constexpr std::uint8_t kBad = 0xff;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kBad;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
  return t;
}
constexpr std::array<std::uint8_t, 256> kTable = make_table();

}  // namespace

bool decode_base64(std::string_view text, std::string& out) {
  const std::size_t n = text.size();
  if (n % 4 != 0) return false;
  out.clear();
  if (n == 0) return true;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t pad = 0;
  if (in[n - 1] == '=') pad = in[n - 2] == '=' ? 2 : 1;
  out.resize(n / 4 * 3 - pad);
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t full = (pad ? n - 4 : n);
  std::uint32_t bad = 0;
  for (std::size_t i = 0; i < full; i += 4) {
    const std::uint32_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
    bad |= a | b | c | d;
    const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
    o += 3;
  }
  // A table entry of 0xff has bits above the six a digit uses.
  if (bad & 0xc0) return false;
  if (pad) {
    const unsigned char* q = in + n - 4;
    const std::uint32_t a = kTable[q[0]], b = kTable[q[1]];
    if (a > 63 || b > 63) return false;
    if (pad == 2) {
      if (b & 0x0f) return false;  // unused bits must be zero
      o[0] = static_cast<unsigned char>(a << 2 | b >> 4);
    } else {
      const std::uint32_t c = kTable[q[2]];
      if (c > 63 || (c & 0x03)) return false;
      o[0] = static_cast<unsigned char>(a << 2 | b >> 4);
      o[1] = static_cast<unsigned char>((b & 0x0f) << 4 | c >> 2);
    }
  }
  return true;
}

std::optional<QImage> FrameDecoder::decode(std::string_view base64, int max_side) {
  if (!decode_base64(base64, bytes_)) return std::nullopt;
  return decode_jpeg(bytes_, max_side);
}

std::optional<QImage> FrameDecoder::decode_jpeg(std::string_view jpeg, int max_side) {
  return jpeg_.decode_image(jpeg, max_side);
}

}  // namespace qc::browser
