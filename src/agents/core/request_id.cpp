#include "agents/core/request_id.h"

namespace qc::agents {

std::string request_id(std::uint64_t counter) { return "quorline-code-" + std::to_string(counter); }

}  // namespace qc::agents
