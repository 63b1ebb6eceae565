#pragma once
// The name of the JSON value for headers that only pass values by reference; it keeps
// nlohmann-json's full header out of them.

#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace qc::json {

// The member list of an object (json/members.h).
template <class Key, class T, class IgnoredLess = std::less<Key>, class IgnoredAllocator = void>
struct Members;

using Value = nlohmann::basic_json<Members>;

}  // namespace qc::json
