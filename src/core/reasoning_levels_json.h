#pragma once
// Reading a list of levels from JSON (a model's "supportedEffortLevels", the levels an agent reports).

#include <vector>

#include "core/reasoning_level.h"
#include "json/json.h"

namespace qc {

// Strings that name a level are kept in array order, repeats included; everything else is skipped.
// A value that is not an array gives the empty list.
std::vector<ReasoningLevel> parse_reasoning_levels(const json::Value& value);

}  // namespace qc
