#pragma once
// The id of the workbench's N-th request to an agent that answers by id (Claude Rido's control
// requests, Pi's commands).

#include <cstdint>
#include <string>

namespace qc::agents {

// "quorline-code-" and the counter in decimal.
std::string request_id(std::uint64_t counter);

}  // namespace qc::agents
