#pragma once
// The name of the JSON value for headers that only pass values by reference or return them, and
// of the readers' error; it keeps nlohmann-json's full header out of them.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>

namespace qc::json {

// The member list of an object (json/members.h).
template <class Key, class T, class IgnoredLess = std::less<Key>, class IgnoredAllocator = void>
struct Members;

using Value = nlohmann::basic_json<Members>;

// Error of a value reader or record writer: empty on success, else the message (no position).
using Error = std::optional<std::string>;

}  // namespace qc::json
