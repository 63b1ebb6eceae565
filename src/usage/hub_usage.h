#pragma once
// Usage hubs: servers that record the requests made through them and report them, to a
// management key, at "/v0/management/usage". Each reported request is a row.

#include <chrono>
#include <string>
#include <vector>

#include "core/result.h"
#include "json/value_fwd.h"
#include "store/settings_lists.h"
#include "usage/usage_records.h"

namespace qc::usage {

inline constexpr std::chrono::seconds kHubTimeLimit{10};

// The hub's name when it is not blank, else its URL as stored.
std::string hub_label(const UsageHub& hub);
// The usage address: the URL trimmed, without trailing "/", "http://" in front of a bare host,
// then "/v0/management/usage". None ("no URL") when nothing is left.
Result<std::string> hub_endpoint(const UsageHub& hub);

// The rows of the hub's reply at or after `since`.
std::vector<UsageRow> hub_rows(const json::Value& reply, const std::string& label, clock::UtcTime since);

// Asks the hub (blocking, on the collector's thread): its rows, or the error text.
Result<std::vector<UsageRow>> fetch_hub_usage(const UsageHub& hub, clock::UtcTime since,
                                              std::chrono::milliseconds limit = kHubTimeLimit);

}  // namespace qc::usage
