// settings.json and state.json as the user's folder may hold them: read, written, read again to
// the same value and the same bytes. The first byte picks the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.h"
#include "store/app_state.h"
#include "store/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    auto state = qc::parse_app_state(text);
    if (!state) return 0;
    auto value = qc::app_state_value(*state);
    if (!value) return 0;  // a state that cannot be written is told, not written
    const std::string bytes = qc::json::write_indented(*value);
    auto again = qc::parse_app_state(bytes);
    if (!again || !(*again == *state)) std::abort();
    auto second = qc::app_state_value(*again);
    if (!second || qc::json::write_indented(*second) != bytes) std::abort();
    return 0;
  }
  auto value = qc::json::read(text, {.duplicates = qc::json::Duplicates::last_wins});
  if (!value) return 0;
  auto settings = qc::Settings::from_json(*value.value);
  if (!settings) return 0;
  const std::string bytes = settings->serialize();
  auto reread = qc::json::read(bytes);
  if (!reread) std::abort();
  auto again = qc::Settings::from_json(*reread.value);
  if (!again || again->serialize() != bytes) std::abort();
  return 0;
}
