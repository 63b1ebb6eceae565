// A Claude Rido instance added on the Providers page, with its base URL typed as a plain variable
// and its API key as a sensitive one (kept in secrets.json only), runs the test peers' real
// claude for a thread: the local stub model server answers, and records the key it was sent.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <fstream>
#include <sstream>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "store/secrets.h"
#include "store/settings_store.h"
#include "support/event_pump.h"
#include "support/scoped_env.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"
#include "ui/settings/providers/providers_page.h"

namespace qc::providers {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ProviderPeer, ANewInstancesSensitiveKeyReachesTheRealClaude) {
  const test::Peer claude = test::find_peer("claude", "claude");
  if (claude.program.empty()) GTEST_SKIP() << "claude is not installed: " << claude.failure;
  test::ensure_app();
  TempTree tree;
  test::ScopedEnv config("XDG_CONFIG_HOME", tree.dir("config").c_str());
  settings_store::reset_for_tests();
  StubModelServer stub(tree.path("requests.jsonl"));
  ASSERT_NE(stub.port(), 0) << stub.errors();

  jobs::Jobs jobs;
  settings::SettingsService service(jobs);
  catalog::CatalogServices cs;
  cs.provider_instances = [] { return settings_store::provider_instances(); };
  catalog::Catalog catalog(std::move(cs), settings_store::provider_instances(), {});
  ProvidersServices ps;
  ps.settings = &service;
  ps.catalog = &catalog;
  ps.jobs = &jobs;
  ProvidersPage page(std::move(ps));

  // The wizard: Claude, "Stub", its program and a home folder of its own.
  page.openWizard();
  page.wizardNext();
  page.wizardEdit(QStringLiteral("label"), QStringLiteral("Stub"));
  page.wizardNext();
  page.wizardEdit(QStringLiteral("binary"), QString::fromStdString(claude.program));
  page.wizardEdit(QStringLiteral("home"), QString::fromStdString(tree.dir("claude-config")));
  page.wizardNext();
  ASSERT_EQ(page.selected().value_or(""), "claude_stub");

  // The variables, typed as a user would: the key sensitive, everything else plain.
  const std::vector<std::pair<std::string, std::string>> plain = {
      {"ANTHROPIC_BASE_URL", stub.url()}, {"DISABLE_TELEMETRY", "1"}, {"DISABLE_AUTOUPDATER", "1"},
      {"DISABLE_ERROR_REPORTING", "1"},   {"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"},
      {"HTTP_PROXY", stub.url()},         {"HTTPS_PROXY", stub.url()},
      {"NO_PROXY", "127.0.0.1,localhost"}, {"IS_SANDBOX", "1"}};
  for (std::size_t i = 0; i <= plain.size(); ++i) page.addEnvVar();
  for (std::size_t i = 0; i < plain.size(); ++i) {
    page.editEnvKey(int(i), QString::fromStdString(plain[i].first));
    page.editEnvValue(int(i), QString::fromStdString(plain[i].second));
  }
  page.commit();
  const int key_row = int(plain.size());
  page.editEnvKey(key_row, QStringLiteral("ANTHROPIC_API_KEY"));
  page.commit();
  page.toggleEnvSensitive(key_row);
  page.editEnvValue(key_row, QStringLiteral("sk-typed-on-the-page"));
  page.commit();
  jobs.wait_idle();
  const std::string settings_file = text_of(tree.path("config/quorline-code/settings.json"));
  EXPECT_EQ(settings_file.find("sk-typed-on-the-page"), std::string::npos) << "the key is never in settings.json";
  EXPECT_NE(settings_file.find(stub.url()), std::string::npos) << "the base URL is";
  EXPECT_EQ(load_secrets().at("claude_stub/ANTHROPIC_API_KEY"), "sk-typed-on-the-page");

  // A thread on the instance, launched as the program launches it: the secrets from the file.
  const ProviderInstance instance = *settings_store::provider_instance("claude_stub");
  SessionServices s;
  s.jobs = &jobs;
  s.provider_instance = [instance](const std::string&, Provider) { return instance; };
  s.streaming = [] { return Streaming::Paragraphs; };
  s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
  s.launch.environment = process::Environment();
  s.launch.environment.set("HOME", tree.dir("home"));
  s.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
  s.launch.environment.set("TMPDIR", tree.dir("tmp"));
  s.launch.environment.set("LANG", "C.UTF-8");
  s.launch.private_root = tree.dir("run");
  ThreadSetup setup;
  setup.instance = instance.id;
  setup.project = tree.dir("project");
  setup.provider = Provider::Claude;
  setup.model = "claude-sonnet-4-5";
  auto session = Session::create_local(setup, s);
  ASSERT_TRUE(session->agent_running());
  session->send_message("Say hello", {});
  auto answered = [&] {
    for (const auto& i : session->items)
      if (const auto* a = i.as<item::Assistant>(); a && a->text.view().find("Hello from the stub.") != std::string_view::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(test::pump_until(answered, 90000)) << stub.errors();
  const std::string keys = text_of(tree.path("requests.jsonl.keys"));
  EXPECT_NE(keys.find("sk-typed-on-the-page\n"), std::string::npos) << keys;
  for (const auto& r : stub.requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  session.reset();
  jobs.wait_idle();
  settings_store::reset_for_tests();
}

}  // namespace
}  // namespace qc::providers
