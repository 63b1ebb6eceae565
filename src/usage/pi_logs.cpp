#include "usage/pi_logs.h"

#include "catalog/plan_limits.h"
#include "json/json.h"
#include "text/utf8.h"
#include "usage/log_lines.h"
#include "usage/session_files.h"

namespace qc::usage {

namespace {

std::optional<clock::UtcTime> timestamp_of(const json::Value& object) {
  const json::Value* stamp = present_member(object, "timestamp");
  return stamp ? catalog::parse_json_timestamp(*stamp) : std::nullopt;
}

double number_or_zero(const json::Value& object, std::string_view key) {
  const json::Value* v = present_member(object, key);
  return v && v->is_number() ? v->get<double>() : 0.0;
}

bool is_text(const json::Value* v, std::string_view text) { return v && v->is_string() && v->get_ref<const std::string&>() == text; }

}  // namespace

std::optional<CostVector> pi_cost(const json::Value& cost) {
  const json::Value* total = present_member(cost, "total");
  if (!total || !total->is_number()) return std::nullopt;
  const json::Value* input = present_member(cost, "input");
  const json::Value* output = present_member(cost, "output");
  if (input && output && input->is_number() && output->is_number())
    return CostVector{input->get<double>(), output->get<double>(), number_or_zero(cost, "cacheWrite"),
                      number_or_zero(cost, "cacheRead")};
  return CostVector{total->get<double>(), 0, 0, 0};
}

std::optional<clock::UtcTime> pi_line_timestamp(const std::optional<clock::UtcTime>& line, const json::Value& message) {
  return line ? line : timestamp_of(message);
}

std::optional<std::string> pi_session_id(const std::filesystem::path& path) {
  if (!path.has_filename()) return std::nullopt;
  const std::string stem = path.stem().string();
  return text::utf8_lossy(stem);
}

std::optional<UsageRow> parse_pi_line(std::string_view line, const std::string& source,
                                      const std::optional<std::string>& session, clock::UtcTime since) {
  if (!has_quoted(line, "usage") || !has_quoted(line, "assistant")) return std::nullopt;
  const auto parsed = read_log_line(line);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json::Value& v = *parsed;
  if (!is_text(present_member(v, "type"), "message")) return std::nullopt;
  const json::Value* message = present_member(v, "message");
  if (!message || !message->is_object() || !is_text(present_member(*message, "role"), "assistant")) return std::nullopt;
  const json::Value* usage = present_member(*message, "usage");
  if (!usage) return std::nullopt;
  UsageRow row;
  row.tokens = {loose_count(present_member(*usage, "input")), loose_count(present_member(*usage, "output")),
                loose_count(present_member(*usage, "cacheWrite")), loose_count(present_member(*usage, "cacheRead"))};
  if (!row.tokens.any()) return std::nullopt;
  const auto at = pi_line_timestamp(timestamp_of(v), *message);
  if (!at) return std::nullopt;
  if (const json::Value* cost = present_member(*usage, "cost")) row.cost = pi_cost(*cost);
  const json::Value* model = present_member(*message, "model");
  row.model = model && model->is_string() ? model->get<std::string>() : std::string("unknown");
  if (*at < since) return std::nullopt;
  row.source = source;
  row.session = session;
  row.at = *at;
  return row;
}

std::vector<UsageRow> parse_pi_session_file(const std::filesystem::path& path, const std::string& source,
                                            clock::UtcTime since) {
  const auto session = pi_session_id(path);
  std::vector<UsageRow> rows;
  for_each_line(path, [&](std::string_view line) {
    if (auto row = parse_pi_line(line, source, session, since)) rows.push_back(std::move(*row));
  });
  return rows;
}

}  // namespace qc::usage
