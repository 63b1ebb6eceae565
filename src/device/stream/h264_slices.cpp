#include "device/stream/h264_slices.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace qc::device {
namespace {

// The bits of one NAL unit's payload, its emulation prevention bytes (00 00 03) left out.
class RbspBits {
 public:
  RbspBits(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}

  std::optional<std::uint32_t> ue() {
    int zeros = 0;
    for (;;) {
      const auto b = bit();
      if (!b) return std::nullopt;
      if (*b) break;
      if (++zeros > 31) return std::nullopt;
    }
    std::uint64_t v = 1;
    for (int i = 0; i < zeros; ++i) {
      const auto b = bit();
      if (!b) return std::nullopt;
      v = v << 1 | *b;
    }
    return std::uint32_t(v - 1);
  }

 private:
  std::optional<unsigned> bit() {
    if (bits_ == 0 && !next_byte()) return std::nullopt;
    --bits_;
    return (byte_ >> bits_) & 1u;
  }
  bool next_byte() {
    if (at_ < n_ && zeros_ >= 2 && p_[at_] == 3) {
      ++at_;
      zeros_ = 0;
    }
    if (at_ >= n_) return false;
    byte_ = p_[at_++];
    zeros_ = byte_ == 0 ? zeros_ + 1 : 0;
    bits_ = 8;
    return true;
  }

  const unsigned char* p_;
  std::size_t n_;
  std::size_t at_ = 0;
  unsigned byte_ = 0;
  int bits_ = 0;
  int zeros_ = 0;
};

// The offset of the next 00 00 01 at or after `from`, or n.
std::size_t next_start(const unsigned char* b, std::size_t from, std::size_t n) {
  std::size_t at = from + 2;
  while (at < n) {
    const void* one = std::memchr(b + at, 1, n - at);
    if (!one) return n;
    const std::size_t k = std::size_t(static_cast<const unsigned char*>(one) - b);
    if (b[k - 1] == 0 && b[k - 2] == 0) return k - 2;
    at = k + 1;
  }
  return n;
}

}  // namespace

bool contains_b_slice(std::string_view data) {
  const auto* b = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  for (std::size_t start = next_start(b, 0, n); start < n;) {
    const std::size_t nal = start + 3;
    const std::size_t end = nal < n ? next_start(b, nal, n) : n;
    if (nal < end) {
      const unsigned type = b[nal] & 0x1f;
      if (type == 1 || type == 5) {
        RbspBits bits(b + nal + 1, end - nal - 1);
        const auto first_mb = bits.ue();
        const auto slice_type = first_mb ? bits.ue() : std::nullopt;
        if (slice_type && *slice_type % 5 == 1) return true;
      }
    }
    start = end;
  }
  return false;
}

}  // namespace qc::device
