#pragma once
// Reading the agents' messages member by member: a missing or mistyped member takes its default.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "json/json.h"

namespace qc::agent_json {

// The member, or null when the value is no object or lacks it.
const json::Value& member(const json::Value& v, const char* key);
// The member's text when it is a string, else "".
std::string text_of(const json::Value& v, const char* key);
// A JSON integer from 0 to 2^64-1.
std::optional<std::uint64_t> count_of(const json::Value& v);
// The member at the end of a path of keys (null when any step is missing).
const json::Value& pointer(const json::Value& v, std::initializer_list<const char*> path);
// True only for the JSON value true (or false) itself.
std::optional<bool> bool_of(const json::Value& v);
bool is_text(const json::Value& v, const char* key, const char* expected);

}  // namespace qc::agent_json
