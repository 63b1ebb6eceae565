#pragma once
// What the log readers share for one line: the substring test that runs before any JSON, the
// line's JSON value, and members read the way the logs' readers want them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/value_fwd.h"

namespace qc::usage {

// Whether `word` occurs in the line enclosed in double quotes ("usage").
bool has_quoted(std::string_view line, std::string_view word);

// The line as one JSON value (white space only around it); none when it is not JSON.
std::optional<json::Value> read_log_line(std::string_view line);

// A member that is present and not null.
const json::Value* present_member(const json::Value& object, std::string_view key);
// Optional members of a fixed type: absent or null leaves `out` alone; false when the member
// has another type (the line is then unreadable).
bool optional_text(const json::Value& object, std::string_view key, std::optional<std::string_view>& out);
bool optional_object(const json::Value& object, std::string_view key, const json::Value*& out);
// An unsigned 64-bit integer (a negative or fractional number is the wrong type).
bool optional_count(const json::Value& object, std::string_view key, std::uint64_t& out);
// A non-negative integer, or 0 for anything else.
std::uint64_t loose_count(const json::Value* value);

}  // namespace qc::usage
