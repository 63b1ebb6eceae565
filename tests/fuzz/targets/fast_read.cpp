// The fast reader against the strict one: whenever it gives a value, the strict reader gives the
// same value; json::read and the strict reader agree on success and on the error text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/read_strict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto strict = qc::json::read_strict(text, {});
  if (auto fast = qc::json::read_fast(text, {})) {
    if (!strict || qc::json::write_compact(*fast) != qc::json::write_compact(*strict.value)) std::abort();
  }
  const auto read = qc::json::read(text, {});
  if (bool(read) != bool(strict)) std::abort();
  if (!read && read.error.text() != strict.error.text()) std::abort();
  return 0;
}
