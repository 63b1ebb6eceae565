// One line of an agent's standard output as the reader thread turns it into an event.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agents/core/agent_event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (auto event = qc::agents::agent_stdout_event(line)) {
    if (event->kind == qc::agents::AgentEvent::Kind::Json) (void)qc::json::write_compact(event->json);
  }
  return 0;
}
