// The usage readers on any line: the first byte picks a Claude log line, a Pi log line, a usage
// hub's reply or a Codex log's limits; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.h"
#include "usage/claude_logs.h"
#include "usage/codex_limits.h"
#include "usage/hub_usage.h"
#include "usage/pi_logs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const qc::clock::UtcTime since{0, 0}, now{1'800'000'000, 0};
  switch (data[0] % 4) {
    case 0: (void)qc::usage::parse_claude_line(text, "Claude", since); break;
    case 1: (void)qc::usage::parse_pi_line(text, "Pi", std::string("session"), since); break;
    case 2:
      if (auto reply = qc::json::read(text, {.duplicates = qc::json::Duplicates::last_wins}))
        (void)qc::usage::hub_rows(*reply.value, "Hub", since);
      break;
    case 3:
      if (auto line = qc::json::read(text, {.duplicates = qc::json::Duplicates::last_wins}))
        (void)qc::usage::codex_log_limits(*line.value, now);
      break;
  }
  return 0;
}
