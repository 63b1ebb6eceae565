// The probe job of the catalog on the real Claude Rido and Pi (against the stub model server,
// so nothing leaves the machine), on the scripted jcode, and on programs that misbehave.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "probe_support.h"
#include "process/run_capture.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc::catalog {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;
using test::pump_until;
using Strings = std::vector<std::string>;

std::vector<std::string> ids(const std::vector<ModelEntry>& models) {
  std::vector<std::string> out;
  for (const auto& m : models) out.push_back(m.id);
  return out;
}

struct ProbeRig {
  TempTree tree;
  std::string path = "/usr/local/bin:/usr/bin:/bin";
  jobs::Jobs jobs;

  process::Environment env() const {
    process::Environment e;
    e.set("HOME", tree.dir("home"));
    e.set("PATH", path);
    e.set("TMPDIR", tree.dir("tmp"));
    e.set("LANG", "C.UTF-8");
    return e;
  }

  // A catalog of one instance whose probes run on this rig's jobs; probes it and waits.
  const CatalogEntry& probe(const ProviderInstance& instance, ProbeLimits limits = {}) {
    CatalogServices s;
    s.jobs = &jobs;
    s.update_checks = [] { return false; };
    s.now_ms = [] { return std::int64_t{1}; };
    s.probe.env = env();
    s.probe.secrets = qc::test::stub_secrets(instance.id);
    s.probe.limits = limits;
    catalog = std::make_unique<Catalog>(std::move(s), std::vector<ProviderInstance>{instance}, Strings{});
    catalog->probe_provider(instance.id);
    EXPECT_TRUE(catalog->entry(instance.id)->probing);
    // Beyond every step's own bound: the probe ends by itself.
    const auto bound = std::max({limits.claude, limits.pi, limits.jcode}) + limits.version + std::chrono::seconds(60);
    EXPECT_TRUE(pump_until([&] { return !catalog->entry(instance.id)->probing; }, int(bound.count())));
    return *catalog->entry(instance.id);
  }

  std::string real_version(const std::string& program) const {
    auto out = process::run_capture({program, {"--version"}, env(), {}}, std::nullopt);
    return out ? out->output : "";
  }

  // A shell script standing in for an agent program.
  std::string script(const std::string& name, const std::string& body) const {
    return tree.file(name, 0755, "#!/bin/sh\n" + body);
  }

  std::unique_ptr<Catalog> catalog;
};

TEST(RealProbes, ClaudeRidoFillsTheCatalog) {
  auto peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  ProbeRig rig;
  StubModelServer stub(rig.tree.path("requests.jsonl"));
  ASSERT_NE(stub.port(), 0) << stub.errors();
  const auto instance = qc::test::stub_claude(rig.tree, peer.program, stub.url());
  const auto& entry = rig.probe(instance);

  ASSERT_EQ(entry.status, ProbeStatus::ready()) << entry.status.message;
  ASSERT_TRUE(entry.version);
  EXPECT_EQ(parse_version_text(rig.real_version(peer.program)), entry.version);
  const auto models = ids(entry.models);
  for (const char* alias : {"opus", "sonnet", "haiku"})
    EXPECT_NE(std::find(models.begin(), models.end(), alias), models.end()) << alias;
  ASSERT_TRUE(entry.default_model);
  EXPECT_EQ(entry.default_model->id, "default");
  EXPECT_FALSE(entry.models[0].efforts.empty());
  EXPECT_EQ(entry.models[0].kind, Provider::Claude);
  EXPECT_EQ(entry.models[0].instance, instance.id);
  ASSERT_FALSE(entry.commands.empty());
  EXPECT_TRUE(std::any_of(entry.commands.begin(), entry.commands.end(),
                          [](const SlashCommand& c) { return c.name == "compact" && !c.custom; }));
  // An API-key login has no rate limits, so the usage reply is dropped; it says where its key is.
  EXPECT_FALSE(entry.usage);
  EXPECT_FALSE(entry.account_email);
  EXPECT_EQ(entry.api_key_source, "ANTHROPIC_API_KEY");
  EXPECT_EQ(entry.probed_at, 1);
  EXPECT_TRUE(stub.requests().empty());  // asking what it offers costs no model request
}

TEST(RealProbes, PiFillsTheCatalogOnBothVersions) {
  struct Version {
    const char* label;
    qc::test::Peer peer;
    std::string node_bin;
  };
  const Version versions[] = {{"Pi 0.74", qc::test::pi_peer(), ""},
                              {"the current Pi", qc::test::pi_current_peer(), qc::test::node22_bin_dir()}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.label);
    REQUIRE_PEER(v.peer, "Pi");
    ProbeRig rig;
    if (!v.node_bin.empty()) rig.path = v.node_bin + ":" + rig.path;
    StubModelServer stub(rig.tree.path("requests.jsonl"));
    ASSERT_NE(stub.port(), 0) << stub.errors();
    auto instance = qc::test::stub_pi(rig.tree, v.peer.program, stub.url());
    instance.custom_models = {{"stub/extra", "Extra"}};
    const auto& entry = rig.probe(instance);

    ASSERT_EQ(entry.status, ProbeStatus::ready()) << entry.status.message;
    // Pi lists its own Anthropic models too, since the stub's key is in the environment.
    const auto probed = ids(entry.probed_models);
    const auto stub_model = std::find(probed.begin(), probed.end(), "stub/stub-model");
    ASSERT_NE(stub_model, probed.end());
    ASSERT_EQ(entry.models.size(), probed.size() + 1);
    EXPECT_EQ(entry.models.back().id, "stub/extra");  // custom models after the probed ones
    EXPECT_EQ(entry.models.back().description, "Custom");
    const auto& m = entry.models[stub_model - probed.begin()];
    EXPECT_EQ(m.display_name, "Stub");
    EXPECT_EQ(m.description, "Stub");
    EXPECT_EQ(m.context_window, 100000u);
    EXPECT_EQ(m.efforts, (std::vector<ReasoningLevel>{ReasoningLevel::Off}));
    EXPECT_EQ(m.kind, Provider::Pi);
    // The version comes from the real "--version", wherever that program prints it.
    ASSERT_TRUE(entry.version);
    std::string printed = rig.real_version(v.peer.program);
    if (!parse_version_text(printed)) {
      auto both = process::run_capture({"/bin/sh", {"-c", "\"$0\" --version 2>&1", v.peer.program}, rig.env(), {}},
                                       std::nullopt);
      printed = both ? both->output : "";
    }
    EXPECT_EQ(parse_version_text(printed), entry.version);
    EXPECT_FALSE(entry.default_model);
    EXPECT_TRUE(entry.commands.empty());
  }
}

ProviderInstance jcode_peer(const std::string& flags) {
  ProviderInstance jcode;
  jcode.id = "jcode-test";
  jcode.kind = Provider::Jcode;
  jcode.binary = QC_JCODE_PEER;
  jcode.env = {{"JCODE_PEER_ARGS", flags, false}};
  return jcode;
}

TEST(JcodeProbe, RoutesFromTheScriptedPeer) {
  ProbeRig rig;
  const auto& entry = rig.probe(jcode_peer("--log=" + rig.tree.path("jcode.log")));
  ASSERT_EQ(entry.status, ProbeStatus::ready()) << entry.status.message;
  EXPECT_EQ(ids(entry.models), (Strings{"claude-oauth:claude-opus-4-5", "openai-api:gpt-5", "llama-3@DeepInfra"}));
  EXPECT_EQ(entry.models[0].description, "Anthropic · Subscription");
  EXPECT_EQ(entry.plan_label, "Default claude-opus-4-5 via Anthropic");
  EXPECT_EQ(entry.version, "0.9.1");
  // What the probe said, in order, with its members as the stdio API wants them.
  std::ifstream log(rig.tree.path("jcode.log"));
  Strings lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6","v":1,"id":1})");
  EXPECT_EQ(lines[1], R"({"req":"create_session","working_dir":")" + rig.tree.dir("tmp") + R"(","v":1,"id":2})");
  EXPECT_EQ(lines[2], R"({"req":"get_runtime_info","session_id":"peer-session-1","v":1,"id":3})");
}

TEST(JcodeProbe, FailuresShowTheirStatus) {
  ProbeLimits quick;
  quick.jcode = std::chrono::milliseconds(800);
  struct Case {
    const char* flags;
    ProbeStatus status;
  };
  const Case cases[] = {
      {"--refuse-session", ProbeStatus::failed("no sessions today")},
      {"--no-attach", ProbeStatus::failed("jcode didn't list its models")},
      {"--mute", ProbeStatus::failed("jcode didn't list its models")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ProbeRig rig;
    QElapsedTimer timer;
    timer.start();
    const auto& entry = rig.probe(jcode_peer(c.flags), quick);
    EXPECT_EQ(entry.status, c.status);
    EXPECT_LT(timer.elapsed(), 8000);
  }
  ProbeRig rig;
  rig.path = rig.tree.dir("empty-bin");
  ProviderInstance missing = jcode_peer("");
  missing.binary.clear();
  EXPECT_EQ(rig.probe(missing).status, ProbeStatus::missing());
}

TEST(ClaudeProbe, ProgramsThatMisbehave) {
  ProbeLimits quick;
  quick.claude = std::chrono::milliseconds(1000);
  quick.version = std::chrono::milliseconds(500);
  {
    ProbeRig rig;
    ProviderInstance claude = qc::test::stub_claude(rig.tree, "", "http://127.0.0.1:9");
    claude.binary =
        rig.script("complains", "echo 'first line' >&2\necho '  ' >&2\necho 'Invalid API key' >&2\nexit 1\n");
    EXPECT_EQ(rig.probe(claude, quick).status, ProbeStatus::failed("Invalid API key"));
  }
  {
    // Silent and never ending: the time limit ends it, and the default text says why.
    ProbeRig rig;
    ProviderInstance claude = qc::test::stub_claude(rig.tree, "", "http://127.0.0.1:9");
    claude.binary = rig.script("silent", "exec sleep 60\n");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(rig.probe(claude, quick).status, ProbeStatus::failed("Claude Rido didn't answer"));
    EXPECT_LT(timer.elapsed(), 8000);
  }
  {
    // Answers "initialize" but never "get_usage": the data is used without usage at the limit.
    ProbeRig rig;
    ProviderInstance claude = qc::test::stub_claude(rig.tree, "", "http://127.0.0.1:9");
    claude.binary = rig.script(
        "half",
        "read line\n"
        "echo '{\"type\":\"control_response\",\"response\":{\"subtype\":\"success\",\"request_id\":\"probe-init\","
        "\"response\":{\"models\":[{\"value\":\"opus\"}],\"claude_code_version\":\"9.9.9\"}}}'\n"
        "exec sleep 60\n");
    const auto& entry = rig.probe(claude, quick);
    EXPECT_EQ(entry.status, ProbeStatus::ready());
    EXPECT_EQ(ids(entry.models), (Strings{"opus"}));
    EXPECT_EQ(entry.version, "9.9.9");
    EXPECT_FALSE(entry.usage);
  }
  {
    // A refused "initialize" is a failure too.
    ProbeRig rig;
    ProviderInstance claude = qc::test::stub_claude(rig.tree, "", "http://127.0.0.1:9");
    claude.binary = rig.script(
        "refuses",
        "read line\nread line\n"
        "echo '{\"type\":\"control_response\",\"response\":{\"subtype\":\"error\",\"request_id\":\"probe-init\"}}'\n"
        "echo '{\"type\":\"control_response\",\"response\":{\"subtype\":\"error\",\"request_id\":\"probe-usage\"}}'\n"
        "exec sleep 60\n");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(rig.probe(claude, quick).status, ProbeStatus::failed("Claude Rido didn't answer"));
    EXPECT_LT(timer.elapsed(), 900);  // both answered: no wait for the limit
  }
}

TEST(ProbeVersion, ParsesAndIsBounded) {
  EXPECT_EQ(parse_version_text("pi 0.31.2"), "0.31.2");
  EXPECT_EQ(parse_version_text("v1.2"), "1.2");
  EXPECT_EQ(parse_version_text("vv1.+2.3 later 4.5"), "1.+2.3");
  EXPECT_FALSE(parse_version_text("version 7"));
  EXPECT_FALSE(parse_version_text("1..2 1.2a 1.99999999999999999999"));
  EXPECT_EQ(parse_version_text("2.1.348 (Claude Code)"), "2.1.348");

  ProbeRig rig;
  const auto hung = rig.script("hung", "exec sleep 60\n");
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(probe_version({hung, {}, rig.env(), {}}, std::chrono::milliseconds(300)));
  EXPECT_LT(timer.elapsed(), 30000) << "ended long before the program would";
  const auto limit = ProbeLimits{}.version;
  EXPECT_EQ(probe_version({rig.script("stderr", "echo 'tool 3.4.5' >&2\n"), {}, rig.env(), {}}, limit), "3.4.5");
  EXPECT_FALSE(probe_version({rig.tree.path("absent"), {}, rig.env(), {}}, limit));
  // Pi loads all of itself to print its version: seconds of processor time, which a loaded
  // machine stretches past ten seconds. The probe's own bound still reads it.
  EXPECT_EQ(probe_version({rig.script("slow", "sleep 12\necho 'pi 0.74.2'\n"), {}, rig.env(), {}}, limit), "0.74.2");
}

TEST(ProbeCancel, QuittingStopsAWaitingProbe) {
  test::app();  // wait_idle runs the deliveries through it
  ProbeRig rig;
  CatalogServices s;
  s.jobs = &rig.jobs;
  s.update_checks = [] { return false; };
  s.probe.env = rig.env();
  auto catalog =
      std::make_unique<Catalog>(std::move(s), std::vector<ProviderInstance>{jcode_peer("--mute")}, Strings{});
  catalog->probe_all_providers();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QElapsedTimer timer;
  timer.start();
  catalog.reset();
  rig.jobs.wait_idle();
  EXPECT_LT(timer.elapsed(), 5000);  // not the jcode limit of 45 seconds
}

}  // namespace
}  // namespace qc::catalog
