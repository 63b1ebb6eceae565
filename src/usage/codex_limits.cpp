#include "usage/codex_limits.h"

#include <sys/stat.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "catalog/catalog_entry.h"
#include "catalog/http_get.h"
#include "json/json.h"
#include "paths/home_paths.h"
#include "store/read_file.h"
#include "text/white_space.h"
#include "usage/log_lines.h"
#include "usage/session_files.h"
#include "usage/usage_range.h"

namespace qc::usage {

namespace {

constexpr std::string_view kClaimsNamespace = "https://api.openai.com/auth";
constexpr std::chrono::seconds kEndpointTimeLimit{15};

// A JSON integer that fits a signed 64-bit value; floats and larger unsigned ones are none.
std::optional<std::int64_t> integer_member(const json::Value& object, std::string_view key) {
  const json::Value* v = present_member(object, key);
  if (!v) return std::nullopt;
  if (v->is_number_unsigned()) {
    const auto n = v->get<std::uint64_t>();
    if (n > std::uint64_t(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (v->is_number_integer()) return v->get<std::int64_t>();
  return std::nullopt;
}

std::optional<double> number_member(const json::Value& object, std::string_view key) {
  const json::Value* v = present_member(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> text_at(const json::Value& value, const char* pointer) {
  try {
    const json::Value& v = value.at(json::Value::json_pointer(pointer));
    if (v.is_string()) return v.get<std::string>();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::int64_t now_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct CodexLogin {
  std::string access_token;
  std::optional<std::string> account_id;
};

std::vector<CodexLogin> codex_logins(const CodexLimitsRequest& request) {
  std::vector<CodexLogin> logins;
  for (const auto& home : request.codex_homes) {
    const auto auth = read_json_file(home / "auth.json");
    if (!auth) continue;
    auto token = text_at(*auth, "/tokens/access_token");
    if (!token) continue;
    auto account = text_at(*auth, "/tokens/account_id");
    if (!account) account = codex_account_id(*token);
    logins.push_back({std::move(*token), std::move(account)});
  }
  for (const auto& dir : request.pi_agent_dirs) {
    const auto auth = read_json_file(dir / "auth.json");
    if (!auth) continue;
    const json::Value* login = present_member(*auth, "openai-codex");
    if (!login || !login->is_object()) continue;
    std::optional<std::string_view> access;
    if (!optional_text(*login, "access", access) || !access) continue;
    if (const auto expires = integer_member(*login, "expires"); expires && *expires < now_millis()) continue;
    std::optional<std::string_view> account;
    std::optional<std::string> account_id;
    if (optional_text(*login, "accountId", account) && account)
      account_id = std::string(*account);
    else
      account_id = codex_account_id(*access);
    logins.push_back({std::string(*access), std::move(account_id)});
  }
  return logins;
}

std::optional<struct timespec> modified(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

}  // namespace

catalog::PlanLimit make_plan_limit(bool has_window, std::int64_t m, std::optional<clock::UtcTime> resets_at,
                                   double used_percent) {
  std::string short_label;
  if (!has_window || m <= 0)
    short_label = "Limit";
  else if (m == 300)
    short_label = "5h";
  else if (m == 10080)
    short_label = "Week";
  else if (m % 1440 == 0)
    short_label = std::to_string(m / 1440) + "d";
  else if (m % 60 != 0)
    short_label = std::to_string(m) + "m";
  else
    short_label = std::to_string(m / 60) + "h";
  catalog::PlanLimit limit;
  if (short_label == "5h")
    limit.label = "5-hour limit";
  else if (short_label == "Week")
    limit.label = "Weekly limit";
  else if (short_label == "Limit")
    limit.label = "Limit";
  else
    limit.label = short_label + " limit";
  limit.short_label = std::move(short_label);
  limit.used_percent = used_percent;
  limit.resets_at = resets_at;
  limit.severity = catalog::severity_for(used_percent);
  return limit;
}

std::optional<catalog::PlanLimit> codex_endpoint_window(const json::Value& rate_limit, clock::UtcTime now,
                                                        std::string_view key) {
  const json::Value* window = present_member(rate_limit, key);
  if (!window) return std::nullopt;
  const auto used = number_member(*window, "used_percent");
  if (!used) return std::nullopt;
  const auto seconds = integer_member(*window, "limit_window_seconds");
  std::optional<clock::UtcTime> reset;
  const auto reset_at = integer_member(*window, "reset_at");
  if (reset_at) reset = clock::utc_from_seconds(*reset_at);
  if (!reset)
    if (const auto after = integer_member(*window, "reset_after_seconds")) reset = clock::add_seconds(now, *after);
  return make_plan_limit(seconds.has_value(), seconds ? *seconds / 60 : 0, reset, *used);
}

std::optional<catalog::PlanLimit> codex_log_window(const json::Value& rate_limits, clock::UtcTime base,
                                                   clock::UtcTime now, std::string_view key) {
  const json::Value* window = present_member(rate_limits, key);
  if (!window) return std::nullopt;
  auto used = number_member(*window, "used_percent");
  if (!used) return std::nullopt;
  const auto minutes = integer_member(*window, "window_minutes");
  std::optional<clock::UtcTime> reset;
  if (const auto at = integer_member(*window, "resets_at")) {
    reset = clock::utc_from_seconds(*at);  // out of range: none, without looking further
  } else if (const auto in = integer_member(*window, "resets_in_seconds")) {
    reset = clock::add_seconds(base, *in);
  }
  // The window started afresh after the line was written.
  if (reset && now >= *reset) used = 0.0;
  return make_plan_limit(minutes.has_value(), minutes.value_or(0), reset, *used);
}

std::optional<std::vector<catalog::PlanLimit>> codex_log_limits(const json::Value& line, clock::UtcTime now) {
  const json::Value* payload = present_member(line, "payload");
  const json::Value* limits = payload ? present_member(*payload, "rate_limits") : nullptr;
  if (!limits || !limits->is_object()) return std::nullopt;
  const json::Value* stamp = present_member(line, "timestamp");
  std::optional<clock::UtcTime> base = stamp ? catalog::parse_json_timestamp(*stamp) : std::nullopt;
  std::vector<catalog::PlanLimit> out;
  for (const char* key : {"primary", "secondary"})
    if (auto window = codex_log_window(*limits, base.value_or(now), now, key)) out.push_back(std::move(*window));
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> codex_account_id(std::string_view token) {
  const auto first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view claims = token.substr(first + 1);
  if (const auto second = claims.find('.'); second != std::string_view::npos) claims = claims.substr(0, second);
  while (!claims.empty() && claims.back() == '=') claims.remove_suffix(1);
  if (claims.size() % 4 == 1) return std::nullopt;
  for (char c : claims)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(QByteArray(claims.data(), qsizetype(claims.size())),
                                                      QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                                          QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  auto parsed = json::read(std::string_view(decoded.decoded.constData(), std::size_t(decoded.decoded.size())),
                           {.duplicates = json::Duplicates::last_wins});
  if (!parsed) return std::nullopt;
  const json::Value* space = present_member(*parsed.value, kClaimsNamespace);
  if (!space) return std::nullopt;
  std::optional<std::string_view> id;
  if (!optional_text(*space, "chatgpt_account_id", id) || !id) return std::nullopt;
  return std::string(*id);
}

std::optional<json::Value> read_json_file(const std::filesystem::path& path) {
  auto text = read_whole_file(path);
  if (!text) return std::nullopt;
  auto parsed = json::read(*text, {.duplicates = json::Duplicates::last_wins});
  if (!parsed) return std::nullopt;
  return std::move(*parsed.value);
}

std::optional<json::Value> last_json_line_containing(const std::filesystem::path& path,
                                                     std::span<const std::string_view> needles) {
  std::optional<json::Value> last;
  for_each_line(path, [&](std::string_view line) {
    for (std::string_view needle : needles)
      if (line.find(needle) == std::string_view::npos) return;
    if (auto value = read_log_line(line)) last = std::move(value);
  });
  return last;
}

CodexLimitsRequest codex_limits_request(std::vector<std::filesystem::path> pi_agent_dirs) {
  CodexLimitsRequest request;
  const char* home = std::getenv("CODEX_HOME");
  request.codex_homes.push_back(home && *home ? std::filesystem::path(home) : std::filesystem::path(expand_home("~/.codex")));
  request.pi_agent_dirs = std::move(pi_agent_dirs);
  return request;
}

std::vector<std::filesystem::path> catalog_pi_agent_dirs(std::span<const catalog::CatalogEntry> entries) {
  std::vector<std::filesystem::path> dirs;
  for (const auto& e : entries) {
    if (e.instance.kind != Provider::Pi) continue;
    const std::string_view home = text::trim(e.instance.home);
    dirs.emplace_back(expand_home(home.empty() ? std::string_view("~/.pi/agent") : home));
  }
  return dirs;
}

Result<std::vector<catalog::PlanLimit>> codex_plan_limits(const CodexLimitsRequest& request) {
  std::optional<std::string> last_error;
  const std::string url = request.base_url + std::string(kCodexUsagePath);
  for (const CodexLogin& login : codex_logins(request)) {
    catalog::HttpHeaders headers{{"Authorization", "Bearer " + login.access_token}};
    if (login.account_id) headers.emplace_back("ChatGPT-Account-Id", *login.account_id);
    auto body = catalog::http_get_json(url, headers, kEndpointTimeLimit);
    if (!body) {
      last_error = body.error().text();
      continue;
    }
    auto parsed = json::read(*body, {.duplicates = json::Duplicates::last_wins});
    if (!parsed) {
      last_error = parsed.error.text();
      continue;
    }
    const clock::UtcTime now = utc_now();
    std::vector<catalog::PlanLimit> windows;
    const json::Value* rate_limit = present_member(*parsed.value, "rate_limit");
    if (rate_limit && rate_limit->is_object())
      for (const char* key : {"primary_window", "secondary_window"})
        if (auto w = codex_endpoint_window(*rate_limit, now, key)) windows.push_back(std::move(*w));
    return windows;
  }
  static constexpr std::string_view kMarkers[] = {"\"token_count\"", "\"rate_limits\""};
  for (const auto& home : request.codex_homes) {
    struct Found {
      std::filesystem::path path;
      struct timespec at;
    };
    std::vector<Found> files;
    for (auto& path : list_session_files(home / "sessions", clock::UtcTime{0, 0}))
      if (const auto at = modified(path)) files.push_back({std::move(path), *at});
    std::stable_sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
      return a.at.tv_sec != b.at.tv_sec ? a.at.tv_sec > b.at.tv_sec : a.at.tv_nsec > b.at.tv_nsec;
    });
    if (files.size() > 5) files.resize(5);
    for (const Found& file : files) {
      const auto line = last_json_line_containing(file.path, kMarkers);
      if (!line) continue;
      if (auto limits = codex_log_limits(*line, utc_now())) return std::move(*limits);
    }
  }
  return Failure(last_error.value_or(std::string(kNoCodexLogin)));
}

}  // namespace qc::usage
