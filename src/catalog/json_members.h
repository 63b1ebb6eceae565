#pragma once
// Reading the agents' replies member by member: a missing or mistyped member counts as missing.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "json/json.h"

namespace qc::catalog::reply {

// The member, or null when the value is no object or lacks it.
const json::Value& member(const json::Value& value, const char* key);
// The value at the end of a path of member names (null when a step is missing).
const json::Value& at(const json::Value& value, std::initializer_list<const char*> path);
std::optional<std::string> text(const json::Value& value);
std::optional<bool> flag(const json::Value& value);
// A JSON integer from 0 to 2^64-1; fractional and negative numbers give none.
std::optional<std::uint64_t> count(const json::Value& value);

}  // namespace qc::catalog::reply
