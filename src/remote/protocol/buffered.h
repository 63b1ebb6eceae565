#pragma once
// What a tagged message's members are gathered into before its variant is read: a JSON value
// whose objects keep every member in document order, a name given twice listed twice, so that
// a variant can refuse a repeat of its own members and skip a repeat of others.

#include <string_view>

#include "json/json.h"
#include "records/record_types.h"

namespace qc::remote {

using BufferedValue = json::Value;

// Reads one frame's text as a buffered value: whitespace only around it, nesting of at most 127
// levels, repeated names kept. Errors carry the line and column.
RecordResult<BufferedValue> read_buffered(std::string_view text);

}  // namespace qc::remote
