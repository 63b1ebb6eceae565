#include "text/siphash.h"

namespace qc::text {

namespace {

inline std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct Sip {
  std::uint64_t v0 = 0x736f6d6570736575ull, v1 = 0x646f72616e646f6dull;
  std::uint64_t v2 = 0x6c7967656e657261ull, v3 = 0x7465646279746573ull;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void block(std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

}  // namespace

std::uint64_t siphash13(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  Sip s;  // keys k0 = k1 = 0 leave the initial constants as they are
  std::size_t full = size / 8 * 8;
  for (std::size_t i = 0; i < full; i += 8) {
    std::uint64_t m = 0;
    for (int b = 0; b < 8; ++b) m |= std::uint64_t(p[i + b]) << (8 * b);
    s.block(m);
  }
  std::uint64_t last = std::uint64_t(size & 0xff) << 56;
  for (std::size_t b = 0; b < size - full; ++b) last |= std::uint64_t(p[full + b]) << (8 * b);
  s.block(last);
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace qc::text
