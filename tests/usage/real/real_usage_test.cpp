// The real agent programs' own session logs: Claude Rido and both Pi peers answer turns from the
// stub model server, whose replies carry scripted usage, and the collection over their
// configuration folders gives what the stub says it answered, as does a Python sum of the same
// files.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "agent_turns.h"
#include "jobs/jobs.h"
#include "json/json.h"
#include "support/command_output.h"
#include "support/test_peers.h"
#include "usage/collect.h"
#include "usage/session_files.h"

namespace qc::usage {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;

// The usage the stub answered with, summed over its replies to one model.
TokenCounts answered(const StubModelServer& stub, const std::string& model, int* replies = nullptr) {
  TokenCounts t;
  int n = 0;
  for (const auto& r : stub.requests()) {
    if (!r.contains("reply") || r.value("model", "") != model) continue;
    const auto& u = r["reply"]["usage"];
    t.input += u["input"].get<std::uint64_t>();
    t.output += u["output"].get<std::uint64_t>();
    t.cache_write += u["cache_write"].get<std::uint64_t>();
    t.cache_read += u["cache_read"].get<std::uint64_t>();
    ++n;
  }
  if (replies) *replies = n;
  return t;
}

TokenCounts summed(const UsageReport& report, const std::string& source, std::set<std::uint32_t>* sessions = nullptr,
                   std::optional<CostVector>* cost = nullptr) {
  TokenCounts t;
  for (const auto& b : report.rows) {
    if (b.source != source) continue;
    add_tokens(t, b.tokens);
    if (sessions) sessions->insert(b.sessions.begin(), b.sessions.end());
    if (cost && b.cost) {
      if (!*cost) *cost = CostVector{0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) (**cost)[i] += (*b.cost)[i];
    }
  }
  return t;
}

// The Python reference over the same folders.
json::Value python_sum(const std::vector<std::string>& args) {
  const char* source = std::getenv("QC_SOURCE_DIR");
  if (!source || !*source) source = QC_TEST_SOURCE_DIR;
  std::string command = "/usr/bin/python3 '" + std::string(source) + "/tests/usage/sum_usage.py' --since 0";
  for (const auto& a : args) command += " '" + a + "'";  // the tests' own paths and names: no quotes in them
  const auto out = ::qc::test::command_output(command);
  auto parsed = json::read(out);
  return parsed ? *parsed.value : json::Value();
}

void expect_python_agrees(const json::Value& python, const std::string& source, const TokenCounts& tokens,
                          std::size_t sessions) {
  ASSERT_TRUE(python.contains(source)) << python.dump();
  const auto& p = python[source];
  EXPECT_EQ(p["input"], tokens.input);
  EXPECT_EQ(p["output"], tokens.output);
  EXPECT_EQ(p["cache_write"], tokens.cache_write);
  EXPECT_EQ(p["cache_read"], tokens.cache_read);
  EXPECT_EQ(p["sessions"], sessions);
}

// The lines of a source's session files that hold usage (before duplicates are dropped).
int usage_lines(const std::string& root) {
  int n = 0;
  for (const auto& f : list_session_files(root, {0, 0}))
    for_each_line(f, [&](std::string_view line) { n += line.find("\"usage\"") != std::string_view::npos; });
  return n;
}

class RealUsage : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<StubModelServer> stub;

  void SetUp() override {
    stub = std::make_unique<StubModelServer>(tree.path("requests.jsonl"), test::write_usage_script(tree));
    ASSERT_NE(stub->port(), 0) << stub->errors();
  }
  void expect_nothing_left_the_machine() {
    for (const auto& r : stub->requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  }

  void pi_turns(const std::string& program, agents::LaunchServices services) {
    ProviderInstance pi;
    const auto failed = test::pi_turns(tree, *stub, std::move(services), program, pi);
    ASSERT_FALSE(failed) << *failed;
    int replies = 0;
    const TokenCounts want = answered(*stub, "stub-model", &replies);
    EXPECT_EQ(replies, 2);
    UsageSources sources;
    sources.pi = {{"Pi", pi.home}};
    jobs::Jobs jobs;
    std::set<std::uint32_t> sessions;
    std::optional<CostVector> cost;
    TokenCounts got;
    // Pi writes its session file from a queue of its own, which may still hold the last turn's
    // message when it reports the turn's end: read until both turns are in, as long as only a
    // fault takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
      sessions.clear();
      cost.reset();
      got = summed(collect_usage(sources, {0, 0}, jobs), "Pi", &sessions, &cost);
      if (got == want) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(got, want);
    EXPECT_EQ(sessions.size(), 1u);
    // Pi's own cost for its priced model: 1 and 2 dollars per million input and output tokens.
    ASSERT_TRUE(cost) << "Pi logged no cost";
    EXPECT_NEAR((*cost)[0], want.input * 1e-6, 1e-12);
    EXPECT_NEAR((*cost)[1], want.output * 2e-6, 1e-12);
    const json::Value python = python_sum({"--pi", "Pi=" + pi.home});
    expect_python_agrees(python, "Pi", got, sessions.size());
    ASSERT_TRUE(python["Pi"]["cost"].is_array());
    EXPECT_NEAR(python["Pi"]["cost"][0].get<double>(), (*cost)[0], 1e-12);
    expect_nothing_left_the_machine();
  }
};

TEST_F(RealUsage, ClaudeRidoLogsEachMessageOnce) {
  const auto peer = ::qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  ProviderInstance claude;
  const auto failed = test::claude_turns(tree, *stub, test::stub_launch_services(tree), peer.program, claude);
  ASSERT_FALSE(failed) << *failed;
  int replies = 0;
  const TokenCounts want = answered(*stub, test::kClaudeUsageModel, &replies);
  EXPECT_EQ(replies, 2);
  EXPECT_GT(usage_lines(claude.home + "/projects"), replies) << "each message is logged once per content block";
  UsageSources sources;
  sources.claude = {{"Claude Rido", claude.home}};
  jobs::Jobs jobs;
  const UsageReport report = collect_usage(sources, {0, 0}, jobs);
  std::set<std::uint32_t> sessions;
  std::optional<CostVector> cost;
  const TokenCounts got = summed(report, "Claude Rido", &sessions, &cost);
  EXPECT_EQ(got, want) << "one row per message";
  EXPECT_EQ(sessions.size(), 1u);
  ASSERT_TRUE(cost) << "a priced model";
  EXPECT_NEAR((*cost)[0], want.input * 3e-6, 1e-12);
  EXPECT_NEAR((*cost)[3], want.cache_read * 0.3e-6, 1e-12);
  expect_python_agrees(python_sum({"--claude", "Claude Rido=" + claude.home}), "Claude Rido", got, sessions.size());
  expect_nothing_left_the_machine();
}

TEST_F(RealUsage, PiLogsItsOwnCost) {
  const auto peer = ::qc::test::pi_peer();
  REQUIRE_PEER(peer, "Pi");
  pi_turns(peer.program, test::stub_launch_services(tree));
}

TEST_F(RealUsage, TheCurrentPiLogsItsOwnCost) {
  const auto peer = ::qc::test::pi_current_peer();
  REQUIRE_PEER(peer, "The current Pi");
  auto services = test::stub_launch_services(tree);
  services.environment.set("PATH", ::qc::test::node22_bin_dir() + ":/usr/local/bin:/usr/bin:/bin");
  pi_turns(peer.program, std::move(services));
}

}  // namespace
}  // namespace qc::usage
