#pragma once
// The pieces of the program's binary cache files (the kept boxes, the kept icons): values written
// raw, in this machine's byte order, read back with bounds checked, and the checksum that ends each
// file. A cache is only ever read by the build that wrote it, so raw values are enough.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace qc::cache_bytes {

std::uint64_t checksum(std::string_view bytes);

template <typename T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Takes values off the front of `rest`; none once too few bytes are left.
struct Reader {
  std::string_view whole;
  std::string_view rest = whole;
  std::size_t offset() const { return std::size_t(rest.data() - whole.data()); }
  template <typename T>
  std::optional<T> take() {
    if (rest.size() < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, rest.data(), sizeof value);
    rest.remove_prefix(sizeof value);
    return value;
  }
  std::optional<std::string_view> take_bytes(std::size_t n) {
    if (rest.size() < n) return std::nullopt;
    std::string_view bytes = rest.substr(0, n);
    rest.remove_prefix(n);
    return bytes;
  }
};

// A file's start: its magic, its format and the build that wrote it.
std::string begin(std::string_view magic, std::uint32_t format, std::string_view build);
// Ends `out` with the checksum of all before it.
void end(std::string& out);
// A reader of what follows the start of a whole file `bytes`, its checksum left out; none when the
// file is damaged or cut, or another format or build wrote it.
std::optional<Reader> open(std::string_view bytes, std::string_view magic, std::uint32_t format,
                           std::string_view build);

}  // namespace qc::cache_bytes
