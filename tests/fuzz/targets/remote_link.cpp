// The remote link's readers on any bytes: the first byte picks the reader (either message, a
// nested thread action or device call, one of the link records); each gives a whole value or
// one error, and what it reads is rewritten to an equal value and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "../../remote/protocol/link_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qc::remote::test::Reader;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Text seeds (a golden frame starts with "{") go to both messages' readers.
  const int pick = data[0] == '{' || data[0] == '[' ? -1 : data[0] % qc::remote::test::kReaders;
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  for (int r = 0; r < qc::remote::test::kReaders; ++r) {
    if (pick >= 0 && r != pick) continue;
    const auto checked = qc::remote::test::check_reader(static_cast<Reader>(r), pick >= 0 ? text : whole);
    if (!checked.broken.empty()) {
      std::fprintf(stderr, "reader %d: %s\n", r, checked.broken.c_str());
      std::abort();
    }
  }
  return 0;
}
