// Plan-limit windows: labels and severities, the Codex endpoint's and session logs' windows, the
// account id in a token, and the Codex job against a local stand-in for the usage endpoint with
// Codex and Pi logins on disk.
#include <gtest/gtest.h>
#include <utime.h>

#include <QByteArray>
#include <cmath>

#include "json/json.h"
#include "support/scoped_env.h"
#include "support/temp_tree.h"
#include "usage/codex_limits.h"
#include "usage/usage_range.h"
#include "support/route_server.h"

namespace qc::usage {
namespace {

using agents::test::TempTree;
using catalog::PlanLimit;
using ::qc::test::route;
using UsageServer = ::qc::test::RouteServer;

TEST(MakePlanLimit, LabelsFromTheWindowLength) {
  struct Case {
    bool has_window;
    std::int64_t minutes;
    const char* short_label;
    const char* label;
  };
  const Case cases[] = {
      {true, 300, "5h", "5-hour limit"}, {true, 10080, "Week", "Weekly limit"}, {true, 60, "1h", "1h limit"},
      {true, 1440, "1d", "1d limit"},    {true, 90, "90m", "90m limit"},        {true, 120, "2h", "2h limit"},
      {true, 4320, "3d", "3d limit"},    {true, 0, "Limit", "Limit"},           {true, -5, "Limit", "Limit"},
      {false, 300, "Limit", "Limit"},
  };
  for (const Case& c : cases) {
    const PlanLimit l = make_plan_limit(c.has_window, c.minutes, std::nullopt, 1);
    EXPECT_EQ(l.short_label, c.short_label) << c.minutes;
    EXPECT_EQ(l.label, c.label) << c.minutes;
    EXPECT_FALSE(l.active);
  }
}

TEST(MakePlanLimit, SeverityBounds) {
  const std::pair<double, const char*> cases[] = {{74.99, "normal"},  {75.0, "warning"}, {89.99, "warning"},
                                                  {90.0, "critical"}, {120, "critical"}, {std::nan(""), "normal"},
                                                  {-3, "normal"}};
  for (const auto& [percent, severity] : cases) EXPECT_EQ(make_plan_limit(true, 300, {}, percent).severity, severity) << percent;
}

TEST(CodexWindows, FromTheEndpoint) {
  const clock::UtcTime now{1'700'000'000, 0};
  const auto rate = *json::read(R"({
    "primary_window": {"used_percent": 42.5, "limit_window_seconds": 18059, "reset_at": 1700003600},
    "secondary_window": {"used_percent": 80, "limit_window_seconds": 604800, "reset_after_seconds": 120},
    "third": {"used_percent": 1, "limit_window_seconds": 60.0, "reset_at": 99999999999999999},
    "fourth": {"used_percent": 1, "reset_at": 99999999999999999, "reset_after_seconds": 5},
    "no_share": {"limit_window_seconds": 60}})").value;
  const auto primary = codex_endpoint_window(rate, now, "primary_window");
  ASSERT_TRUE(primary);
  EXPECT_EQ(primary->short_label, "5h") << "18059 s truncate to 300 minutes";
  EXPECT_EQ(primary->resets_at, (clock::UtcTime{1'700'003'600, 0}));
  EXPECT_EQ(primary->severity, "normal");
  const auto secondary = codex_endpoint_window(rate, now, "secondary_window");
  EXPECT_EQ(secondary->label, "Weekly limit");
  EXPECT_EQ(secondary->resets_at, (clock::UtcTime{1'700'000'120, 0}));
  EXPECT_EQ(secondary->severity, "warning");
  const auto third = codex_endpoint_window(rate, now, "third");
  EXPECT_EQ(third->short_label, "Limit") << "a float length is no length";
  EXPECT_FALSE(third->resets_at) << "a reset out of the date range";
  EXPECT_EQ(codex_endpoint_window(rate, now, "fourth")->resets_at, (clock::UtcTime{1'700'000'005, 0}));
  EXPECT_FALSE(codex_endpoint_window(rate, now, "no_share"));
  EXPECT_FALSE(codex_endpoint_window(rate, now, "missing"));
}

TEST(CodexWindows, FromSessionLogLines) {
  const clock::UtcTime now{1'700'000'000, 0};
  const auto line = *json::read(R"({"timestamp": "2023-11-14T22:00:00Z", "payload": {"type": "token_count",
    "rate_limits": {"primary": {"used_percent": 95, "window_minutes": 300, "resets_in_seconds": 10000},
                    "secondary": {"used_percent": 95, "window_minutes": 10080, "resets_at": 1699999999}}}})").value;
  const auto limits = codex_log_limits(line, now);
  ASSERT_TRUE(limits);
  ASSERT_EQ(limits->size(), 2u);
  EXPECT_EQ((*limits)[0].resets_at, (clock::UtcTime{1'699'999'200 + 10'000, 0})) << "seconds after the line's time";
  EXPECT_EQ((*limits)[0].used_percent, 95);
  EXPECT_EQ((*limits)[0].severity, "critical");
  EXPECT_EQ((*limits)[1].used_percent, 0) << "the window reset since the line was written";
  EXPECT_EQ((*limits)[1].severity, "normal");
  const auto no_time = *json::read(R"({"payload": {"rate_limits": {"primary": {"used_percent": 5, "resets_in_seconds": 60,
                                      "resets_at": 1.5}}}})").value;
  EXPECT_EQ((*codex_log_limits(no_time, now))[0].resets_at, (clock::UtcTime{1'700'000'060, 0})) << "from now";
  EXPECT_FALSE(codex_log_limits(*json::read(R"({"payload": {"rate_limits": {}}})").value, now));
  EXPECT_FALSE(codex_log_limits(*json::read(R"({"payload": {"rate_limits": [1]}})").value, now));
  EXPECT_FALSE(codex_log_limits(*json::read(R"({"payload": {}})").value, now));
}

std::string base64url(const std::string& text, bool padded = false) {
  QByteArray::Base64Options options = QByteArray::Base64UrlEncoding;
  if (!padded) options |= QByteArray::OmitTrailingEquals;
  return QByteArray::fromStdString(text).toBase64(options).toStdString();
}

std::string token(const std::string& account, bool padded = false) {
  return base64url(R"({"alg":"none"})") + "." +
         base64url(R"({"https://api.openai.com/auth":{"chatgpt_account_id":")" + account + R"("},"x":"ab"})", padded) +
         ".sig";
}

TEST(CodexAccountId, FromTheTokenClaims) {
  EXPECT_EQ(codex_account_id(token("acct-1")), "acct-1");
  EXPECT_EQ(codex_account_id(token("acct-12", true)), "acct-12") << "padding is dropped";
  EXPECT_EQ(codex_account_id("x." + base64url(R"({"https://api.openai.com/auth":{"chatgpt_account_id":"a"}})")), "a")
      << "no third section";
  EXPECT_FALSE(codex_account_id("no-dots"));
  EXPECT_FALSE(codex_account_id("a.b!c.d"));
  EXPECT_FALSE(codex_account_id("a." + base64url(R"({"chatgpt_account_id":"a"})") + ".c")) << "outside the namespace";
  EXPECT_FALSE(codex_account_id("a." + base64url("not json") + ".c"));
}

json::Value usage_reply(double used) {
  json::Value v = json::Value::object();
  v["rate_limit"]["primary_window"]["used_percent"] = used;
  v["rate_limit"]["primary_window"]["limit_window_seconds"] = 18000;
  return v;
}

class CodexJob : public ::testing::Test {
 protected:
  TempTree tree;
  ::qc::test::ScopedEnv home{"HOME", tree.dir("home").c_str()};

  CodexLimitsRequest request(const std::string& base) {
    CodexLimitsRequest r;
    r.codex_homes = {tree.dir("codex")};
    r.pi_agent_dirs = {tree.dir("pi-a"), tree.dir("pi-b")};
    r.base_url = base;
    return r;
  }
  json::Value codex_route(const std::string& access, int status, const std::string& body) {
    json::Value r = route(status, body);
    r["key"] = access;
    return r;
  }
  static std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
};

TEST_F(CodexJob, LoginsInOrderWithTheirAccounts) {
  // Codex's own login (account from the token), an expired Pi login, then a Pi login that works.
  tree.file("codex/auth.json", 0600, R"({"tokens":{"access_token":")" + token("acct-codex") + R"("}})");
  tree.file("pi-a/auth.json", 0600,
            R"({"openai-codex":{"access":"old","expires":)" + std::to_string(now_ms() - 1) + R"(,"accountId":"a"}})");
  tree.file("pi-b/auth.json", 0600, R"({"openai-codex":{"access":"pi-token","expires":)" + std::to_string(now_ms() + 60'000) +
                                        R"(,"accountId":"acct-pi"}})");
  json::Value routes = json::Value::object();
  routes["/backend-api/wham/usage"] = route(401, R"({"error":"token expired"})");
  UsageServer refusing(tree.root(), routes, "refusing");
  routes["/backend-api/wham/usage"] = codex_route("pi-token", 200, usage_reply(42).dump());
  UsageServer server(tree.root(), routes, "server");

  auto failed = codex_plan_limits(request(refusing.url()));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "HTTP 401: token expired") << "both logins failed: the last error";
  const auto asked = refusing.requests();
  ASSERT_EQ(asked.size(), 2u) << "the expired Pi login is not tried";
  EXPECT_EQ(UsageServer::header(asked[0], "ChatGPT-Account-Id"), "acct-codex");
  EXPECT_EQ(UsageServer::header(asked[1], "Authorization"), "Bearer pi-token");
  EXPECT_EQ(UsageServer::header(asked[1], "ChatGPT-Account-Id"), "acct-pi");

  auto limits = codex_plan_limits(request(server.url()));
  ASSERT_TRUE(limits) << limits.error().text();
  ASSERT_EQ(limits->size(), 1u) << "the second login's answer";
  EXPECT_EQ((*limits)[0].short_label, "5h");
  EXPECT_EQ((*limits)[0].used_percent, 42);
}

TEST_F(CodexJob, AnAnswerWithoutWindowsIsASuccess) {
  tree.file("codex/auth.json", 0600, R"({"tokens":{"access_token":"plain","account_id":"acct-file"}})");
  json::Value routes = json::Value::object();
  routes["/backend-api/wham/usage"] = codex_route("plain", 200, R"({"plan_type":"plus"})");
  UsageServer server(tree.root(), routes);
  auto limits = codex_plan_limits(request(server.url()));
  ASSERT_TRUE(limits) << limits.error().text();
  EXPECT_TRUE(limits->empty());
  EXPECT_EQ(UsageServer::header(server.requests()[0], "ChatGPT-Account-Id"), "acct-file");
  tree.file("codex/auth.json", 0600, R"({"tokens":{"access_token":"plain"}})");
  (void)codex_plan_limits(request(server.url()));
  EXPECT_EQ(UsageServer::header(server.requests()[1], "ChatGPT-Account-Id"), "") << "no account: no header";
}

std::string log_line(double used, const std::string& extra = "") {
  return R"({"timestamp":"2099-01-01T00:00:00Z","type":"event_msg","payload":{"type":"token_count",)" + extra +
         R"("rate_limits":{"primary":{"used_percent":)" + std::to_string(used) + R"(,"window_minutes":300}}}})" "\n";
}

TEST_F(CodexJob, SessionLogsWhenNoLoginAnswers) {
  EXPECT_EQ(codex_plan_limits(request("http://127.0.0.1:1")).error().text(), kNoCodexLogin);
  // The newest file's last token-count line has no windows: the next older file answers.
  tree.file("codex/sessions/2025/a.jsonl", 0644, log_line(11) + log_line(12));
  tree.file("codex/sessions/2025/b.jsonl", 0644,
            log_line(50) + R"({"payload":{"type":"token_count","rate_limits":{}}})" "\n" + "junk \"token_count\" \"rate_limits\"\n");
  const struct utimbuf older{1'600'000'000, 1'600'000'000}, newer{1'700'000'000, 1'700'000'000};
  ::utime(tree.path("codex/sessions/2025/a.jsonl").c_str(), &older);
  ::utime(tree.path("codex/sessions/2025/b.jsonl").c_str(), &newer);
  auto limits = codex_plan_limits(request("http://127.0.0.1:1"));
  ASSERT_TRUE(limits) << limits.error().text();
  ASSERT_EQ(limits->size(), 1u);
  EXPECT_EQ((*limits)[0].used_percent, 12);
  // A login that fails leaves its error when no log helps either.
  std::filesystem::remove_all(tree.path("codex/sessions"));
  tree.file("pi-a/auth.json", 0600, R"({"openai-codex":{"access":"x"}})");
  auto failed = codex_plan_limits(request("http://127.0.0.1:1"));
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().text(), kNoCodexLogin);
}

TEST(CodexRequest, HomesAndPiFolders) {
  ::qc::test::ScopedEnv home("HOME", "/home/u");
  {
    ::qc::test::ScopedEnv codex("CODEX_HOME", "~/elsewhere");
    EXPECT_EQ(codex_limits_request({}).codex_homes, (std::vector<std::filesystem::path>{"~/elsewhere"}));
  }
  ::qc::test::ScopedEnv codex("CODEX_HOME", "");
  const auto r = codex_limits_request({"/p"});
  EXPECT_EQ(r.codex_homes, (std::vector<std::filesystem::path>{"/home/u/.codex"}));
  EXPECT_EQ(r.pi_agent_dirs, (std::vector<std::filesystem::path>{"/p"}));
  EXPECT_EQ(r.base_url, "https://chatgpt.com");
}

}  // namespace
}  // namespace qc::usage
