// The strict reader on any bytes: a value or an error, never a fault; a value read back from its
// compact text is the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/read_strict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = qc::json::read_strict(text, {});
  if (!read) return 0;
  const std::string again = qc::json::write_compact(*read.value);
  auto second = qc::json::read_strict(again, {});
  if (!second || qc::json::write_compact(*second.value) != again) std::abort();
  return 0;
}
