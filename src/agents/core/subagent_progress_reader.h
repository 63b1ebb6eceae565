#pragma once
// Tool calls that start subagents, and the progress of Pi's subagent tool read from the details
// of its partial and final results.

#include <optional>
#include <string_view>

#include "core/heap_optional.h"
#include "json/json.h"
#include "records/record_time.h"
#include "records/subagent_progress.h"

namespace qc {

// Fills the members from the details' "results" (one member per element, id "0", "1", ...).
// Nothing happens without progress, without details or without a non-empty "results" array.
void apply_subagent_results(SubagentProgress* progress, const json::Value* details, std::uint64_t now = now_millis());
inline void apply_subagent_results(std::optional<SubagentProgress>& progress, const json::Value* details,
                                   std::uint64_t now = now_millis()) {
  apply_subagent_results(progress ? &*progress : nullptr, details, now);
}
inline void apply_subagent_results(HeapOptional<SubagentProgress>& progress, const json::Value* details,
                                   std::uint64_t now = now_millis()) {
  apply_subagent_results(progress ? &*progress : nullptr, details, now);
}

// The string entries of an object, each cut to its first line and at most 200 characters; other
// entries are left out. A value that is not an object gives an empty object.
json::Value summarize_tool_arguments(const json::Value& arguments);

}  // namespace qc
