// The thread-file reader on any bytes: a record or an error; a record read is written and read
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/saved_thread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto record = qc::SavedThread::parse(text);
  if (!record) return 0;
  auto bytes = record.value->serialize();
  if (!bytes.bytes) return 0;  // a path that is not UTF-8 cannot be written
  auto again = qc::SavedThread::parse(*bytes.bytes);
  if (!again) std::abort();
  auto second = again.value->serialize();
  if (!second.bytes || *second.bytes != *bytes.bytes) std::abort();
  return 0;
}
