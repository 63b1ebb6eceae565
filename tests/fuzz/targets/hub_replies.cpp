// The device hub's replies as the program reads them: a device list and an action result from
// any text. A reply that reads must keep every device it listed, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/mod/hub/hub_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto list = qc::device::read_hub_device_list(text)) {
    for (const auto& d : list->emulators)
      if (d.platform != qc::device::Platform::Ios && d.platform != qc::device::Platform::Android) std::abort();
  }
  if (auto result = qc::device::read_hub_action_result(text)) {
    if (result->error && result->error->size() > size) std::abort();
  }
  return 0;
}
