#include "store/cache_bytes.h"

namespace qc::cache_bytes {

std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  return h;
}

std::string begin(std::string_view magic, std::uint32_t format, std::string_view build) {
  std::string out(magic);
  put(out, format);
  put(out, std::uint32_t(build.size()));
  out.append(build);
  return out;
}

void end(std::string& out) { put(out, checksum(out)); }

std::optional<Reader> open(std::string_view bytes, std::string_view magic, std::uint32_t format,
                           std::string_view build) {
  if (bytes.size() < magic.size() + 8) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  std::uint64_t sum;
  std::memcpy(&sum, bytes.data() + body.size(), 8);
  if (sum != checksum(body)) return std::nullopt;
  Reader in{body};
  if (in.take_bytes(magic.size()) != magic || in.take<std::uint32_t>() != format) return std::nullopt;
  const auto build_size = in.take<std::uint32_t>();
  if (!build_size || in.take_bytes(*build_size) != build) return std::nullopt;
  return in;
}

}  // namespace qc::cache_bytes
