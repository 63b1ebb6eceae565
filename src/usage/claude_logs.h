#pragma once
// Claude Rido's session logs: one JSON object per line below its configuration folder's
// "projects"; each assistant message with token usage is a row, and a message logged several
// times (once per content block) is kept once.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "usage/usage_records.h"

namespace qc::usage {

// The message id and request id of a logged message.
using DuplicateKey = std::pair<std::string, std::string>;
using ClaudeRow = std::pair<std::optional<DuplicateKey>, UsageRow>;
struct DuplicateKeyHash {
  std::size_t operator()(const DuplicateKey& k) const {
    return std::hash<std::string>()(k.first) * 31 ^ std::hash<std::string>()(k.second);
  }
};

// The row of one log line, when it is an assistant message with usage at or after `since`.
std::optional<ClaudeRow> parse_claude_line(std::string_view line, const std::string& source, clock::UtcTime since);
std::vector<ClaudeRow> parse_claude_session_file(const std::filesystem::path& path, const std::string& source,
                                                 clock::UtcTime since);

// One row per key, in first-seen order: the row with more output tokens wins (the first on a
// tie) and stays at the first one's place; rows without a key are all kept.
std::vector<UsageRow> drop_duplicate_messages(std::vector<ClaudeRow> rows);

}  // namespace qc::usage
