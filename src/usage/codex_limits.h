#pragma once
// Plan limits of the ChatGPT subscription behind the Codex tool and Pi's "openai-codex" login:
// asked of the usage endpoint with the first login found on disk, else read from the newest
// Codex session logs. Plus the labels and severities every plan-limit window gets.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plan_limits.h"
#include "core/result.h"

namespace qc::catalog {
struct CatalogEntry;
}

namespace qc::usage {

inline constexpr std::string_view kCodexUsageHost = "https://chatgpt.com";
inline constexpr std::string_view kCodexUsagePath = "/backend-api/wham/usage";
inline constexpr std::string_view kNoCodexLogin = "No Codex login found. Sign in with the Codex CLI or Pi.";

// Short label "Limit", "5h", "Week", "{}d", "{}m" or "{}h" from the window's minutes; the long
// label from it; the severity by the used share.
catalog::PlanLimit make_plan_limit(bool has_window, std::int64_t window_minutes,
                                   std::optional<clock::UtcTime> resets_at, double used_percent);

// "primary_window" or "secondary_window" of the endpoint's rate_limit object.
std::optional<catalog::PlanLimit> codex_endpoint_window(const json::Value& rate_limit, clock::UtcTime now,
                                                        std::string_view key);
// "primary" or "secondary" of a session log's rate_limits; a window that reset since the line
// was written (`base`) shows 0 % used.
std::optional<catalog::PlanLimit> codex_log_window(const json::Value& rate_limits, clock::UtcTime base,
                                                   clock::UtcTime now, std::string_view key);
std::optional<std::vector<catalog::PlanLimit>> codex_log_limits(const json::Value& line, clock::UtcTime now);

// The "chatgpt_account_id" claim of an access token (a JSON Web Token).
std::optional<std::string> codex_account_id(std::string_view access_token);

std::optional<json::Value> read_json_file(const std::filesystem::path& path);
// The last line of the file that holds every needle and parses as JSON.
std::optional<json::Value> last_json_line_containing(const std::filesystem::path& path,
                                                     std::span<const std::string_view> needles);

struct CodexLimitsRequest {
  std::vector<std::filesystem::path> codex_homes;
  std::vector<std::filesystem::path> pi_agent_dirs;
  std::string base_url{kCodexUsageHost};  // the endpoint's scheme and host
};

// CODEX_HOME when set and not empty, else ~/.codex.
CodexLimitsRequest codex_limits_request(std::vector<std::filesystem::path> pi_agent_dirs);
// The home folder of every Pi entry (enabled or not), "~/.pi/agent" when blank, expanded.
std::vector<std::filesystem::path> catalog_pi_agent_dirs(std::span<const catalog::CatalogEntry> entries);

// Blocking (file reads, one request per login tried): the windows, or the last error text.
Result<std::vector<catalog::PlanLimit>> codex_plan_limits(const CodexLimitsRequest& request);

}  // namespace qc::usage
