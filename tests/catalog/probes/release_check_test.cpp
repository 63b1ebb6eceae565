// Release checks against a local HTTP server: registry- and forge-shaped answers, errors, and an
// answer slower than the time limit, through the same code as a real check.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <fstream>

#include "catalog/catalog.h"
#include "catalog/http_get.h"
#include "catalog/probe.h"
#include "catalog/release_check.h"
#include "jobs/jobs.h"
#include "json/json.h"
#include "probe_support.h"
#include "support/stub_model_server.h"
#include "support/temp_dir.h"
#include "support/route_server.h"
#include "support/temp_tree.h"

namespace qc::catalog {
namespace {

using agents::test::TempTree;

using ::qc::test::route;
using ReleaseServer = ::qc::test::RouteServer;

std::string header(const json::Value& request, const std::string& name) { return ReleaseServer::header(request, name); }

struct ReleaseChecks : ::testing::Test {
  void SetUp() override { test::app(); }
  TempTree tree;
  ReleaseSources sources(const ReleaseServer& server) const {
    ReleaseSources s;
    s.npm_registry = server.url() + "/";  // npm reports its registry with a trailing slash
    s.forge_api_base = server.url();
    s.jcode_owner = "owner";
    s.limit = std::chrono::milliseconds(1500);
    return s;
  }
};

TEST_F(ReleaseChecks, RegistryAndForgeAnswers) {
  json::Value routes = json::Value::object();
  routes["/@anthropic-ai/claude-code/latest"] =
      route(200, R"({"name":"@anthropic-ai/claude-code","version":"2.1.400"})");
  routes["/repos/owner/jcode/releases/latest"] = route(200, R"({"tag_name":"vv2"})");
  ReleaseServer server(tree.root(), routes);
  ASSERT_NE(server.port(), 0);
  const auto s = sources(server);

  EXPECT_EQ(latest_release(Provider::Claude, s), "2.1.400");
  EXPECT_FALSE(latest_release(Provider::Pi, s));  // 404
  EXPECT_EQ(latest_release(Provider::Jcode, s), "2");
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0]["path"], "/@anthropic-ai/claude-code/latest");
  EXPECT_EQ(header(seen[0], "User-Agent"), "quorline-code/0.1.6");
  EXPECT_EQ(seen[1]["path"], "/@earendil-works/pi-coding-agent/latest");
  EXPECT_EQ(seen[2]["path"], "/repos/owner/jcode/releases/latest");
  EXPECT_EQ(header(seen[2], "Accept"), "application/vnd.github+json");
}

TEST_F(ReleaseChecks, UnusableAnswersGiveNoVersion) {
  const char* bodies[] = {R"({"version":2})", "not json", R"({"other":"1.0"})", R"(["1.0"])"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    json::Value routes = json::Value::object();
    routes["/@earendil-works/pi-coding-agent/latest"] = route(200, body);
    routes["/repos/owner/jcode/releases/latest"] = route(200, R"({"tag_name":1.4})");
    TempTree own;
    ReleaseServer server(own.root(), routes);
    EXPECT_FALSE(latest_release(Provider::Pi, sources(server)));
    EXPECT_FALSE(latest_release(Provider::Jcode, sources(server)));
  }
  ReleaseSources none;
  EXPECT_FALSE(release_url(Provider::Claude, none));  // no npm: no check
  EXPECT_FALSE(release_url(Provider::Jcode, none));   // no owner: no check
}

TEST_F(ReleaseChecks, SlowAnswerEndsAtTheLimit) {
  json::Value routes = json::Value::object();
  routes["/@anthropic-ai/claude-code/latest"] = route(200, R"({"version":"9.9.9"})", 5);
  ReleaseServer server(tree.root(), routes);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(latest_release(Provider::Claude, sources(server)));
  EXPECT_LT(timer.elapsed(), 4000);
  auto direct = http_get_json(server.url() + "/@anthropic-ai/claude-code/latest", {}, std::chrono::milliseconds(300));
  ASSERT_FALSE(direct);
  EXPECT_EQ(direct.error().text(), "no answer within 0.3 s");
}

TEST_F(ReleaseChecks, ErrorTexts) {
  json::Value routes = json::Value::object();
  routes["/empty-error"] = route(500, R"({"error":""})");
  routes["/named-error"] = route(503, R"({"error":"down for maintenance"})");
  routes["/plain"] = route(500, "   Bad gateway  \n");
  routes["/long"] = route(502, "  " + std::string(300, 'x'));
  routes["/blank"] = route(404, "  ");
  routes["/ok"] = route(200, "{}");
  ReleaseServer server(tree.root(), routes);
  const auto get = [&](const char* path) { return http_get_json(server.url() + path, {}, std::chrono::seconds(5)); };
  EXPECT_EQ(get("/empty-error").error().text(), "HTTP 500");
  EXPECT_EQ(get("/named-error").error().text(), "HTTP 503: down for maintenance");
  EXPECT_EQ(get("/plain").error().text(), "HTTP 500: Bad gateway");
  EXPECT_EQ(get("/long").error().text(), "HTTP 502: " + std::string(120, 'x'));
  EXPECT_EQ(get("/blank").error().text(), "HTTP 404");
  EXPECT_EQ(*get("/ok"), "{}");
  // Extra headers follow the user agent in their order.
  ASSERT_TRUE(http_get_json(server.url() + "/ok", {{"X-One", "1"}, {"X-Two", "2"}}, std::chrono::seconds(5)));
  const auto last = server.requests().back();
  EXPECT_EQ(header(last, "X-One"), "1");
  EXPECT_EQ(header(last, "X-Two"), "2");
  // Nobody listening: the client's own description.
  const int closed = server.port();
  auto refused = http_get_json("http://127.0.0.1:1/", {}, std::chrono::seconds(5));
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.error().text().empty());
  (void)closed;
}

TEST_F(ReleaseChecks, AnswersAreReusedForAnHour) {
  json::Value routes = json::Value::object();
  routes["/@anthropic-ai/claude-code/latest"] = route(200, R"({"version":"2.1.400"})");
  ReleaseServer server(tree.root(), routes);
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(5);
  int lookups = 0;
  ReleaseChecker checker(
      [&] {
        ++lookups;
        return sources(server);
      },
      [&] { return now; });
  EXPECT_EQ(checker.latest_release(Provider::Claude), "2.1.400");
  now += std::chrono::minutes(59);
  EXPECT_EQ(checker.latest_release(Provider::Claude), "2.1.400");
  EXPECT_EQ(server.requests().size(), 1u);
  now += std::chrono::minutes(2);
  EXPECT_EQ(checker.latest_release(Provider::Claude), "2.1.400");
  EXPECT_EQ(server.requests().size(), 2u);
  // Failures are not kept: the next probe asks again.
  EXPECT_FALSE(checker.latest_release(Provider::Pi));
  EXPECT_FALSE(checker.latest_release(Provider::Pi));
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(lookups, 1);
}

TEST_F(ReleaseChecks, ProbeCarriesTheCheckOnlyWhenAsked) {
  json::Value routes = json::Value::object();
  routes["/@earendil-works/pi-coding-agent/latest"] = route(200, R"({"version":"1.10.0"})");
  ReleaseServer server(tree.root(), routes);
  ProbeContext context;
  context.env = process::Environment();
  context.env.set("PATH", tree.dir("empty"));
  context.env.set("HOME", tree.dir("home"));
  auto checker = std::make_shared<ReleaseChecker>([&] { return sources(server); });
  context.latest_release = [checker](Provider kind) { return checker->latest_release(kind); };
  ProviderInstance pi;
  pi.id = "pi";
  pi.kind = Provider::Pi;
  // The program is missing, and the check runs all the same.
  auto report = run_probe({pi, true}, context);
  EXPECT_EQ(std::get<ProbeStatus>(report.outcome), ProbeStatus::missing());
  EXPECT_EQ(report.latest_version, "1.10.0");
  EXPECT_FALSE(run_probe({pi, false}, context).latest_version);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ReleaseChecks, CatalogProbeChecksOnItsJobThread) {
  json::Value routes = json::Value::object();
  routes["/@earendil-works/pi-coding-agent/latest"] = route(200, R"({"version":"1.10.0"})");
  ReleaseServer server(tree.root(), routes);
  jobs::Jobs jobs;
  bool checks = true;
  CatalogServices s;
  s.jobs = &jobs;
  s.update_checks = [&] { return checks; };
  s.probe.env = process::Environment();
  s.probe.env.set("PATH", tree.dir("empty"));
  s.probe.env.set("HOME", tree.dir("home"));
  s.releases = std::make_shared<ReleaseChecker>([&] { return sources(server); });
  ProviderInstance pi;
  pi.id = "pi";
  pi.kind = Provider::Pi;
  Catalog catalog(std::move(s), {pi}, {});
  catalog.probe_provider("pi");
  ASSERT_TRUE(test::pump_until([&] { return !catalog.entry("pi")->probing; }, 20000));
  EXPECT_EQ(catalog.entry("pi")->status, ProbeStatus::missing());
  EXPECT_EQ(catalog.entry("pi")->latest_version, "1.10.0");
  // With update checks off the next probe asks nothing, and the version found stays.
  checks = false;
  catalog.probe_provider("pi");
  ASSERT_TRUE(test::pump_until([&] { return !catalog.entry("pi")->probing; }, 20000));
  EXPECT_EQ(catalog.entry("pi")->latest_version, "1.10.0");
  EXPECT_EQ(server.requests().size(), 1u);
}

// npm is asked once a day: a fresh kept answer is used, an old, broken or missing one is asked
// again and kept, and no answer is not kept.
TEST(NpmRegistry, TheAnswerIsKeptForADay) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::optional<std::string> kept;  // the file's text; none: no file
    std::chrono::hours age;
    std::optional<std::string> npm;
    std::optional<std::string> expected;
    bool asked;
    std::optional<std::string> kept_after;
  };
  const std::string mine = "https://registry.example/", npm = "https://npm.example/";
  const Case cases[] = {
      {"fresh", mine + "\n", 2h, npm, mine, false, mine + "\n"},
      {"a day old", mine + "\n", 25h, npm, npm, true, npm + "\n"},
      {"no file", std::nullopt, 0h, npm, npm, true, npm + "\n"},
      {"no URL in it", "garbage", 1h, npm, npm, true, npm + "\n"},
      {"npm has none", std::nullopt, 0h, std::nullopt, std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qc::test::TempDir dir;
    const auto file = dir.path() / "cache" / "npm-registry";
    const auto now = std::filesystem::file_time_type::clock::now();
    if (c.kept) {
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << *c.kept;
      std::filesystem::last_write_time(file, now - c.age);
    }
    bool asked = false;
    const auto got = remembered_npm_registry(file, [&] { asked = true; return c.npm; }, now);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(asked, c.asked);
    if (c.kept_after) {
      std::ifstream in(file);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *c.kept_after);
    } else {
      EXPECT_FALSE(std::filesystem::exists(file));
    }
  }
}

TEST(NpmRegistry, NoneWithoutNpm) {
  process::Environment env;
  env.set("PATH", "/nonexistent");
  EXPECT_FALSE(npm_configured_registry(env, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace qc::catalog
