#include "usage/hub_usage.h"

#include "catalog/http_get.h"
#include "catalog/plan_limits.h"
#include "json/json.h"
#include "text/white_space.h"
#include "usage/log_lines.h"

namespace qc::usage {

std::string hub_label(const UsageHub& hub) { return text::trim(hub.name).empty() ? hub.url : hub.name; }

Result<std::string> hub_endpoint(const UsageHub& hub) {
  std::string_view base = text::trim(hub.url);
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  if (base.empty()) return Failure("no URL");
  std::string url = base.find("://") == std::string_view::npos ? "http://" + std::string(base) : std::string(base);
  return url + "/v0/management/usage";
}

std::vector<UsageRow> hub_rows(const json::Value& reply, const std::string& label, clock::UtcTime since) {
  std::vector<UsageRow> rows;
  const json::Value* usage = present_member(reply, "usage");
  const json::Value* apis = usage ? present_member(*usage, "apis") : nullptr;
  if (!apis || !apis->is_object()) return rows;
  for (const auto& api : apis->items()) {
    const json::Value* models = present_member(api.value(), "models");
    if (!models || !models->is_object()) continue;
    for (const auto& model : models->items()) {
      const json::Value* details = present_member(model.value(), "details");
      if (!details || !details->is_array()) continue;
      for (const json::Value& detail : *details) {
        const json::Value* stamp = present_member(detail, "timestamp");
        const auto at = stamp ? catalog::parse_json_timestamp(*stamp) : std::nullopt;
        if (!at || *at < since) continue;
        const json::Value* tokens = present_member(detail, "tokens");
        if (!tokens) continue;
        const std::uint64_t input = loose_count(present_member(*tokens, "input_tokens"));
        std::uint64_t output = loose_count(present_member(*tokens, "output_tokens"));
        const std::uint64_t cached = loose_count(present_member(*tokens, "cached_tokens"));
        const std::uint64_t reasoning = loose_count(present_member(*tokens, "reasoning_tokens"));
        const std::uint64_t total = loose_count(present_member(*tokens, "total_tokens"));
        // The hub's total shows whether the reasoning tokens were part of the output count.
        unsigned __int128 sum = (unsigned __int128)input + output + reasoning;
        if (reasoning > 0 && sum <= total) output += reasoning;
        UsageRow row;
        row.source = label;
        row.model = model.key();
        row.tokens = {input > cached ? input - cached : 0, output, 0, cached};
        if (!row.tokens.any()) continue;
        row.at = *at;
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

Result<std::vector<UsageRow>> fetch_hub_usage(const UsageHub& hub, clock::UtcTime since,
                                              std::chrono::milliseconds limit) {
  auto url = hub_endpoint(hub);
  if (!url) return url.error();
  const catalog::HttpHeaders headers{{"Authorization", "Bearer " + std::string(text::trim(hub.key))}};
  auto body = catalog::http_get_json(*url, headers, limit);
  if (!body) return body.error();
  auto parsed = json::read(*body, {.duplicates = json::Duplicates::last_wins});
  if (!parsed) return Failure(parsed.error.text());
  return hub_rows(*parsed.value, hub_label(hub), since);
}

}  // namespace qc::usage
