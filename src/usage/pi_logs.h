#pragma once
// Pi's session logs: one file per session below its agent folder's "sessions", one JSON object
// per line; every assistant message with token usage is a row, with the cost Pi logged.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value_fwd.h"
#include "usage/usage_records.h"

namespace qc::usage {

std::optional<UsageRow> parse_pi_line(std::string_view line, const std::string& source,
                                      const std::optional<std::string>& session, clock::UtcTime since);
std::vector<UsageRow> parse_pi_session_file(const std::filesystem::path& path, const std::string& source,
                                            clock::UtcTime since);

// Pi's cost object: [input, output, cacheWrite, cacheRead] when input and output are numbers,
// else [total, 0, 0, 0]; none without a numeric total.
std::optional<CostVector> pi_cost(const json::Value& cost);
// The line's own timestamp, else the message's.
std::optional<clock::UtcTime> pi_line_timestamp(const std::optional<clock::UtcTime>& line, const json::Value& message);
// The file name without its last extension (invalid UTF-8 as U+FFFD); none without a name.
std::optional<std::string> pi_session_id(const std::filesystem::path& path);

}  // namespace qc::usage
