#include "usage/claude_logs.h"

#include <algorithm>
#include <unordered_map>

#include "catalog/plan_limits.h"
#include "json/json.h"
#include "usage/log_lines.h"
#include "usage/session_files.h"

namespace qc::usage {

std::optional<ClaudeRow> parse_claude_line(std::string_view line, const std::string& source, clock::UtcTime since) {
  if (!has_quoted(line, "usage") || !has_quoted(line, "assistant")) return std::nullopt;
  const auto parsed = read_log_line(line);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json::Value& v = *parsed;
  // Every member is optional (null counts as absent); one of the wrong type spoils the line.
  std::optional<std::string_view> type, session, request, id, model;
  const json::Value* message = nullptr;
  const json::Value* usage = nullptr;
  TokenCounts t;
  if (!optional_text(v, "type", type) || !optional_object(v, "message", message) ||
      !optional_text(v, "sessionId", session) || !optional_text(v, "requestId", request))
    return std::nullopt;
  if (type != "assistant" || !message) return std::nullopt;
  if (!optional_text(*message, "id", id) || !optional_text(*message, "model", model) ||
      !optional_object(*message, "usage", usage) || !usage)
    return std::nullopt;
  if (!optional_count(*usage, "input_tokens", t.input) || !optional_count(*usage, "output_tokens", t.output) ||
      !optional_count(*usage, "cache_creation_input_tokens", t.cache_write) ||
      !optional_count(*usage, "cache_read_input_tokens", t.cache_read))
    return std::nullopt;
  // Which of the cache writes were kept for an hour; an unreadable split leaves them all at five
  // minutes rather than losing the line.
  const json::Value* split = nullptr;
  if (optional_object(*usage, "cache_creation", split) && split) {
    std::uint64_t hour = 0;
    if (optional_count(*split, "ephemeral_1h_input_tokens", hour)) t.cache_write_1h = std::min(hour, t.cache_write);
  }
  const json::Value* stamp = present_member(v, "timestamp");
  if (!stamp) return std::nullopt;
  const auto at = catalog::parse_json_timestamp(*stamp);
  if (!at || *at < since) return std::nullopt;
  if (!model || model->empty() || !t.any()) return std::nullopt;
  ClaudeRow row;
  row.second.source = source;
  row.second.model = std::string(*model);
  if (session) row.second.session = std::string(*session);
  row.second.tokens = t;
  row.second.at = *at;
  if (id && request) row.first = DuplicateKey{std::string(*id), std::string(*request)};
  return row;
}

std::vector<ClaudeRow> parse_claude_session_file(const std::filesystem::path& path, const std::string& source,
                                                 clock::UtcTime since) {
  std::vector<ClaudeRow> rows;
  for_each_line(path, [&](std::string_view line) {
    if (auto row = parse_claude_line(line, source, since)) rows.push_back(std::move(*row));
  });
  return rows;
}

std::vector<UsageRow> drop_duplicate_messages(std::vector<ClaudeRow> rows) {
  std::vector<UsageRow> out;
  out.reserve(rows.size());
  std::unordered_map<DuplicateKey, std::size_t, DuplicateKeyHash> seen;
  for (auto& [key, row] : rows) {
    if (!key) {
      out.push_back(std::move(row));
      continue;
    }
    const auto [it, fresh] = seen.try_emplace(std::move(*key), out.size());
    if (fresh) {
      out.push_back(std::move(row));
    } else if (out[it->second].tokens.output < row.tokens.output) {
      out[it->second] = std::move(row);
    }
  }
  return out;
}

}  // namespace qc::usage
