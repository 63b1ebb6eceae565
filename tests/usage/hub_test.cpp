// Usage hubs: their addresses and labels, the rows of a reply, and a local stand-in hub that
// checks the management key, with each way a hub fails.
#include <gtest/gtest.h>

#include <chrono>

#include "jobs/jobs.h"
#include "json/json.h"
#include "support/temp_tree.h"
#include "usage/collect.h"
#include "usage/hub_usage.h"
#include "support/route_server.h"

namespace qc::usage {
namespace {

using agents::test::TempTree;
using ::qc::test::route;
using UsageServer = ::qc::test::RouteServer;

UsageHub hub(std::string name, std::string url, std::string key = "k") { return {std::move(name), "cliproxy", std::move(url), std::move(key)}; }

TEST(HubAddress, EndpointsAndLabels) {
  struct Case {
    std::string name, url;
    std::string endpoint;  // empty: "no URL"
    std::string label;
  };
  const Case cases[] = {
      {"Proxy", "  example-host:8317/  ", "http://example-host:8317/v0/management/usage", "Proxy"},
      {"", "https://example-host/base///", "https://example-host/base/v0/management/usage", "https://example-host/base///"},
      {"   ", "https://example-host", "https://example-host/v0/management/usage", "https://example-host"},
      {" Mine ", "http://127.0.0.1:8317", "http://127.0.0.1:8317/v0/management/usage", " Mine "},
      {"", "   ", "", "   "},
      {"Slashes", "///", "", "Slashes"},
  };
  for (const Case& c : cases) {
    const auto endpoint = hub_endpoint(hub(c.name, c.url));
    if (c.endpoint.empty()) {
      ASSERT_FALSE(endpoint) << c.url;
      EXPECT_EQ(endpoint.error().text(), "no URL");
    } else {
      ASSERT_TRUE(endpoint) << c.url;
      EXPECT_EQ(*endpoint, c.endpoint);
    }
    EXPECT_EQ(hub_label(hub(c.name, c.url)), c.label);
  }
}

std::string detail(const std::string& tokens, const std::string& timestamp = R"("2025-06-01T12:00:00Z")") {
  return R"({"timestamp":)" + timestamp + R"(,"tokens":)" + tokens + "}";
}

std::string reply(const std::string& details, const std::string& model = "gpt-5") {
  return R"({"usage":{"apis":{"key-1":{"models":{")" + model + R"(":{"details":[)" + details + "]}}}}}}";
}

TEST(HubRows, DetailsAndTheReasoningRule) {
  struct Case {
    std::string detail;
    std::optional<TokenCounts> tokens;
    const char* what;
  };
  const Case cases[] = {
      {detail(R"({"input_tokens":100,"cached_tokens":30,"output_tokens":20,"reasoning_tokens":10,"total_tokens":130})"),
       TokenCounts{70, 30, 0, 30}, "reasoning outside the output count"},
      {detail(R"({"input_tokens":100,"cached_tokens":30,"output_tokens":20,"reasoning_tokens":10,"total_tokens":120})"),
       TokenCounts{70, 20, 0, 30}, "reasoning inside the output count"},
      {detail(R"({"input_tokens":100,"output_tokens":20,"reasoning_tokens":10})"), TokenCounts{100, 20, 0, 0},
       "no total: reasoning not added"},
      {detail(R"({"input_tokens":20,"cached_tokens":50})"), TokenCounts{0, 0, 0, 50}, "more cached than input"},
      {detail(R"({"input_tokens":-5,"output_tokens":2.5,"cached_tokens":"3"})"), std::nullopt, "nothing countable"},
      {detail(R"({"input_tokens":5})", "1748779200000"), TokenCounts{5, 0, 0, 0}, "integer milliseconds"},
      {detail(R"({"input_tokens":5})", "1.5e12"), std::nullopt, "a float timestamp"},
      {detail(R"({"input_tokens":5})", R"("2025-05-31T23:59:59Z")"), std::nullopt, "before since"},
      {R"({"timestamp":"2025-06-01T12:00:00Z"})", std::nullopt, "no tokens"},
  };
  const clock::UtcTime since{1748736000, 0};  // 2025-06-01T00:00:00Z
  for (const Case& c : cases) {
    const auto rows = hub_rows(*json::read(reply(c.detail)).value, "Hub", since);
    ASSERT_EQ(rows.size(), c.tokens ? 1u : 0u) << c.what;
    if (!c.tokens) continue;
    EXPECT_EQ(rows[0].tokens, *c.tokens) << c.what;
    EXPECT_EQ(rows[0].model, "gpt-5");
    EXPECT_EQ(rows[0].source, "Hub");
    EXPECT_FALSE(rows[0].session);
    EXPECT_FALSE(rows[0].cost);
  }
  for (const char* shape : {R"({})", R"({"usage":{"apis":[]}})", R"({"usage":{"apis":{}}})",
                            R"({"usage":{"apis":{"k":{"models":[1]}}}})", R"({"usage":{"apis":{"k":{"models":{"m":{"details":{}}}}}}})"})
    EXPECT_TRUE(hub_rows(*json::read(shape).value, "Hub", since).empty()) << shape;
  const auto two = hub_rows(*json::read(R"({"usage":{"apis":{"b":{"models":{"z":{"details":[)" + detail(R"({"input_tokens":1})") +
                                        R"(]}}},"a":{"models":{"y":{"details":[)" + detail(R"({"input_tokens":2})") + "]}}}}}}").value,
                            "Hub", since);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].model, "z") << "members in document order";
}

// A hub that answers the right key with one request of the given tokens.
json::Value hub_routes(const std::string& key, const std::string& body) {
  json::Value r = json::Value::object();
  r["/v0/management/usage"] = route(200, body);
  r["/v0/management/usage"]["key"] = key;
  return r;
}

const std::string kDetails = reply(detail(R"({"input_tokens":100,"cached_tokens":40,"output_tokens":7})", "\"2099-01-01T00:00:00Z\""));

TEST(HubServer, RowsForTheRightKeyAndEachFailure) {
  TempTree tree;
  UsageServer good(tree.root(), hub_routes("secret", kDetails), "good");
  json::Value other = json::Value::object();
  other["/v0/management/usage"] = route(500, "upstream broke");
  UsageServer broken(tree.root(), other, "broken");
  json::Value junk = json::Value::object();
  junk["/v0/management/usage"] = route(200, "<html>not json</html>");
  UsageServer html(tree.root(), junk, "html");
  json::Value empty = json::Value::object();
  empty["/v0/management/usage"] = route(200, R"({"usage":{"apis":{}}})");
  UsageServer none(tree.root(), empty, "none");
  ASSERT_NE(good.port(), 0);

  UsageSources sources;
  sources.hubs = {hub("Good", good.url() + "/", "  secret  "), hub("Wrong key", good.url(), "guess"),
                  hub("", broken.url()), hub("Html", html.url()), hub("Empty", none.url()), hub("Nowhere", ""),
                  hub("Files", "file:///etc/passwd")};
  jobs::Jobs jobs;
  const UsageReport report = collect_usage(sources, {0, 0}, jobs);
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0].source, "Good");
  EXPECT_EQ(report.rows[0].tokens, (TokenCounts{60, 7, 0, 40}));
  const std::vector<std::string> want = {
      "Wrong key: HTTP 401: invalid management key",
      broken.url() + ": HTTP 500: upstream broke",
      "Html: expected value at line 1 column 1",
      "Nowhere: no URL",
      "Files: unsupported address scheme \"file\" (only http and https)",
  };
  EXPECT_EQ(report.errors, want);
  const auto seen = good.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(UsageServer::header(seen[0], "Authorization"), "Bearer secret") << "the key is trimmed";
  EXPECT_EQ(UsageServer::header(seen[0], "User-Agent"), "quorline-code/0.1.6");
}

TEST(HubServer, ARedirectToAnotherPortNeverSeesTheKey) {
  TempTree tree;
  UsageServer target(tree.root(), hub_routes("secret", kDetails), "target");
  json::Value jump = json::Value::object();
  jump["/v0/management/usage"] = json::Value::object();
  jump["/v0/management/usage"]["redirect"] = target.url() + "/v0/management/usage";
  UsageServer first(tree.root(), jump, "first");
  json::Value same = json::Value::object();
  same["/v0/management/usage"] = json::Value::object();
  same["/v0/management/usage"]["redirect"] = "/moved";
  same["/moved"] = route(200, kDetails);
  same["/moved"]["key"] = "secret";
  UsageServer moved(tree.root(), same, "moved");

  const auto away = fetch_hub_usage(hub("Away", first.url(), "secret"), {0, 0});
  ASSERT_FALSE(away);
  EXPECT_EQ(away.error().text(), "Insecure redirect") << "the HTTP client's text";
  EXPECT_TRUE(target.requests().empty()) << "the key was sent to another origin";
  const auto here = fetch_hub_usage(hub("Here", moved.url(), "secret"), {0, 0});
  ASSERT_TRUE(here) << here.error().text();
  EXPECT_EQ(here->size(), 1u) << "a redirect within the origin is followed";
}

TEST(HubServer, AReplySlowerThanTenSecondsFailsTheHub) {
  TempTree tree;
  json::Value slow = json::Value::object();
  slow["/v0/management/usage"] = route(200, kDetails, 12);
  UsageServer server(tree.root(), slow);
  UsageSources sources;
  sources.hubs = {hub("Slow", server.url())};
  jobs::Jobs jobs;
  const auto t0 = std::chrono::steady_clock::now();
  const UsageReport report = collect_usage(sources, {0, 0}, jobs);
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_TRUE(report.rows.empty());
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0], "Slow: no answer within 10 s");
  EXPECT_LT(took, std::chrono::seconds(12));
}

TEST(HubServer, AnAnswerPastTenMiBIsNotReadOnAndFailsTheHub) {
  TempTree tree;
  json::Value huge = json::Value::object();
  for (const bool chunked : {false, true}) {
    json::Value r = route(200, "");
    r["bytes"] = std::int64_t{1} << 30;
    r["chunked"] = chunked;
    huge[chunked ? "/chunked/v0/management/usage" : "/v0/management/usage"] = r;
  }
  UsageServer server(tree.root(), huge);
  UsageSources sources;
  sources.hubs = {hub("Sized", server.url()), hub("Chunked", server.url() + "/chunked")};
  jobs::Jobs jobs;
  const auto t0 = std::chrono::steady_clock::now();
  const UsageReport report = collect_usage(sources, {0, 0}, jobs);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(8)) << "stopped early, not read to the end";
  EXPECT_EQ(report.errors, (std::vector<std::string>{"Sized: the answer is larger than 10 MiB",
                                                     "Chunked: the answer is larger than 10 MiB"}));
}

}  // namespace
}  // namespace qc::usage
