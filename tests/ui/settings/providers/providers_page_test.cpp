// The Providers page's model over a real settings service, secrets file and catalog: selection,
// the identity buttons, accents, auto-compact, every way a variable's secret moves (typed, kept,
// renamed, cleared, locked, unlocked, removed, reset, removed with its instance) on the real
// files, the models' controls, the wizard, and program updates run by scripted programs and by
// the real npm into a throwaway prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <future>
#include <fstream>
#include <sstream>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "json/json.h"
#include "process/child_process.h"
#include "settings/settings_service.h"
#include "store/secrets.h"
#include "store/settings_edits.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/settings/providers/providers_page.h"

namespace qc::providers {
namespace {

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProvidersPageTest : public ::testing::Test {
 protected:
  test::TempDir root;
  test::ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  jobs::Jobs jobs;
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<catalog::Catalog> catalog;
  std::unique_ptr<ProvidersPage> page;
  std::vector<std::pair<std::string, std::string>> toasts;
  process::Environment env;

  void SetUp() override {
    settings_store::reset_for_tests();
    service = std::make_unique<settings::SettingsService>(jobs);
    env.set("PATH", "/nonexistent");
    env.set("HOME", (root.path() / "home").string());
    std::filesystem::create_directories(root.path() / "home");
  }
  void make_page() {
    catalog::CatalogServices cs;
    cs.provider_instances = [] { return settings_store::provider_instances(); };
    cs.model_order = [] { return settings_store::model_order(); };
    cs.is_model_hidden = [](const std::string& key) { return settings_store::is_model_hidden(key); };
    cs.update_checks = [] { return false; };
    cs.set_favorites = [this](std::vector<std::string> keys) {
      service->update([&](Settings& s) { s.favorites = keys; });
    };
    catalog = std::make_unique<catalog::Catalog>(std::move(cs), settings_store::provider_instances(), std::vector<std::string>{});
    ProvidersServices ps;
    ps.settings = service.get();
    ps.catalog = catalog.get();
    ps.jobs = &jobs;
    ps.toast = [this](const std::string& kind, const std::string& title) { toasts.emplace_back(kind, title); };
    ps.env = env;
    page = std::make_unique<ProvidersPage>(std::move(ps));
  }
  void TearDown() override {
    page.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  void add(ProviderInstance i) {
    service->update([&](Settings& s) { settings_store::add_provider_instance(s, std::move(i)); });
    if (catalog) catalog->sync_providers_from_settings();
  }
  static ProviderInstance instance(const std::string& id, Provider kind) {
    ProviderInstance i;
    i.id = id;
    i.kind = kind;
    return i;
  }
  ProviderInstance stored(const std::string& id) { return *settings_store::provider_instance(id); }
  json::Value settings_file() {
    jobs.wait_idle();
    return json::read(file_text(root.path() / "config/quorline-code/settings.json")).value.value_or(json::Value());
  }
  SecretsMap secrets() { return load_secrets(); }
  std::filesystem::path secrets_file() { return root.path() / "config/quorline-code/secrets.json"; }
  QVariant shown(const char* key) { return page->page().value(QString::fromLatin1(key)); }
  // Types into a variable row and leaves the field, as the view does.
  void type_env(int row, const char* key, const char* value) {
    page->editEnvKey(row, QString::fromUtf8(key));
    page->editEnvValue(row, QString::fromUtf8(value));
    page->commit();
  }
};

TEST_F(ProvidersPageTest, TheFirstInstanceIsSelectedAndItsButtonsFollowTheInstance) {
  make_page();
  ASSERT_EQ(page->selected().value_or(""), "claude") << "the built-in instance is always there";
  EXPECT_TRUE(shown("hasSelection").toBool());
  EXPECT_FALSE(shown("showReset").toBool()) << "nothing to reset";
  EXPECT_FALSE(shown("showRemove").toBool()) << "built-in";
  EXPECT_TRUE(shown("autoCompactShown").toBool());
  EXPECT_EQ(shown("argsPlaceholder").toString(), "e.g. --chrome");
  page->editField(QStringLiteral("name"), QStringLiteral("  Work  "));
  page->commit();
  EXPECT_EQ(stored("claude").name, "Work") << "stored trimmed";
  EXPECT_TRUE(shown("showReset").toBool());
  EXPECT_EQ(shown("resetTooltip").toString(), "Reset Work provider settings");

  add(instance("claude_work", Provider::Claude));
  // A hand-written second instance of an id: the first one is the instance, the list shows it once.
  add(instance("pi", Provider::Pi));
  EXPECT_EQ(std::count_if(page->instance_list().rows().begin(), page->instance_list().rows().end(),
                          [](const InstanceRowData& r) { return r.id == "pi"; }),
            1);
  page->selectInstance(QStringLiteral("claude_work"));
  EXPECT_FALSE(shown("showReset").toBool());
  EXPECT_TRUE(shown("showRemove").toBool());
  EXPECT_EQ(shown("removeTooltip").toString(), "Delete instance claude_work");
  page->selectInstance(QStringLiteral("pi"));
  EXPECT_FALSE(shown("autoCompactShown").toBool());
  EXPECT_EQ(shown("argsPlaceholder").toString(), "");
  EXPECT_EQ(shown("homePlaceholder").toString(), "~/.pi/agent");
  EXPECT_EQ(shown("slugPlaceholder").toString(), "anthropic/claude-sonnet-5");
  page->selectInstance(QStringLiteral("gone"));
  EXPECT_FALSE(shown("hasSelection").toBool()) << "a vanished id clears the selection";
  page->refresh();
  EXPECT_EQ(page->selected().value_or(""), "claude") << "and the first one is chosen again";
}

TEST_F(ProvidersPageTest, AccentsAutoCompactAndTheListRow) {
  make_page();
  page->toggleAccentPicker();
  EXPECT_TRUE(shown("accentOpen").toBool());
  page->pickAccent(0);
  EXPECT_EQ(stored("claude").accent, "#fb794a");
  EXPECT_TRUE(shown("accentOpen").toBool()) << "the picker stays open";
  EXPECT_EQ(page->field(QStringLiteral("accent")), "#fb794a");
  service->update([](Settings& s) { settings_store::set_provider_accent(s, "claude", "#FB794A"); });
  catalog->sync_providers_from_settings();
  page->refresh();
  EXPECT_TRUE(shown("accentChoices").toList()[0].toMap().value("selected").toBool()) << "case is ignored";
  EXPECT_EQ(page->instance_list().rows()[0].accent, "#fb794a");
  page->clearAccent();
  EXPECT_EQ(stored("claude").accent, "");

  struct Accent {
    const char* typed;
    const char* stored;
  } accents[] = {{"#abc", "#abc"}, {" 2563eb ", "2563eb"}, {"##a1B2c3", "##a1B2c3"}, {"#abcd", ""}, {"blue", ""}};
  for (const Accent& a : accents) {
    page->editField(QStringLiteral("accent"), QString::fromUtf8(a.typed));
    page->commit();
    EXPECT_EQ(stored("claude").accent, a.stored) << a.typed;
  }
  struct Compact {
    const char* typed;
    bool error;
  } compacts[] = {{"300,000", false}, {"300 000", false}, {"300_000", false}, {"+300000", false}, {"100000", false},
                  {"1000000", false}, {"99999", true},    {"1000001", true},  {"abc", true},      {"", false}};
  for (const Compact& c : compacts) {
    page->editField(QStringLiteral("auto_compact"), QString::fromUtf8(c.typed));
    page->commit();
    EXPECT_EQ(stored("claude").auto_compact, c.typed) << "stored as typed";
    EXPECT_EQ(shown("autoCompactError").toString().isEmpty(), !c.error) << c.typed;
  }
  page->editField(QStringLiteral("auto_compact"), QStringLiteral("abc"));
  page->commit();
  page->selectInstance(QStringLiteral("claude"));
  EXPECT_TRUE(shown("autoCompactError").toString().isEmpty()) << "loading the fields clears it";

  page->setEnabled(QStringLiteral("claude"), false);
  EXPECT_FALSE(stored("claude").enabled);
  EXPECT_FALSE(page->instance_list().rows()[0].enabled);
  EXPECT_EQ(page->instance_list().rows()[0].status, "Disabled");
  EXPECT_EQ(shown("account").toString(), "Turn the provider on to check its account.");
}

TEST_F(ProvidersPageTest, ASensitiveValueLivesOnlyInSecretsJson) {
  make_page();
  page->addEnvVar();
  page->toggleEnvSensitive(0);
  ASSERT_TRUE(stored("claude").env.at(0).sensitive);
  type_env(0, "  ANTHROPIC_API_KEY ", "sk-test-123 ");
  // settings.json keeps the variable with an empty value; the secret is in secrets.json (0600).
  const json::Value file = settings_file();
  const auto& var = file["providers"][0]["env"][0];
  EXPECT_EQ(var["key"], "ANTHROPIC_API_KEY");
  EXPECT_EQ(var["value"], "");
  EXPECT_EQ(var["sensitive"], true);
  EXPECT_EQ(file_text(root.path() / "config/quorline-code/settings.json").find("sk-test"), std::string::npos);
  EXPECT_EQ(secrets().at("claude/ANTHROPIC_API_KEY"), "sk-test-123 ") << "the value as typed";
  struct stat st {};
  ASSERT_EQ(::stat(secrets_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(page->env_list().rows()[0].value_text, "") << "the field is emptied";
  EXPECT_EQ(page->env_list().rows()[0].placeholder, "Stored secret, enter a new value to replace");

  // An empty value keeps the secret; reloading shows the stored-secret placeholder.
  page->commit();
  page->selectInstance(QStringLiteral("claude"));
  EXPECT_EQ(secrets().at("claude/ANTHROPIC_API_KEY"), "sk-test-123 ");
  EXPECT_EQ(page->env_list().rows()[0].placeholder, "Stored secret, enter a new value to replace");

  // Renaming moves the secret; an empty key deletes it.
  type_env(0, "API_KEY", "");
  EXPECT_EQ(secrets().count("claude/ANTHROPIC_API_KEY"), 0u);
  EXPECT_EQ(secrets().at("claude/API_KEY"), "sk-test-123 ");
  type_env(0, "", "");
  EXPECT_TRUE(secrets().empty());
}

TEST_F(ProvidersPageTest, LockingUnlockingRemovingAndAnotherVariablesKey) {
  make_page();
  page->addEnvVar();
  page->addEnvVar();
  type_env(0, "BASE_URL", "http://127.0.0.1:1");
  page->editEnvKey(1, QStringLiteral("TOKEN"));
  page->editEnvValue(1, QStringLiteral("plain-value"));
  page->commit();
  EXPECT_EQ(stored("claude").env.at(1).value, "plain-value");
  // Locking a plain variable moves its value into the secrets.
  page->toggleEnvSensitive(1);
  EXPECT_EQ(stored("claude").env.at(1).value, "");
  EXPECT_EQ(secrets().at("claude/TOKEN"), "plain-value");
  // A sensitive variable renamed to another variable's key keeps its key and its secret.
  type_env(1, "BASE_URL", "");
  EXPECT_EQ(shown("envMessage").toString(), "Another variable already uses BASE_URL.");
  EXPECT_EQ(stored("claude").env.at(1).key, "TOKEN");
  EXPECT_EQ(secrets().at("claude/TOKEN"), "plain-value");
  EXPECT_EQ(page->env_list().rows()[1].key_text, "TOKEN") << "the row shows its old key again";
  type_env(1, "TOKEN2", "");
  EXPECT_TRUE(shown("envMessage").toString().isEmpty());
  EXPECT_EQ(secrets().at("claude/TOKEN2"), "plain-value");
  // Unlocking deletes the secret and leaves an empty value to type again.
  page->toggleEnvSensitive(1);
  EXPECT_TRUE(secrets().empty());
  EXPECT_FALSE(stored("claude").env.at(1).sensitive);
  EXPECT_EQ(stored("claude").env.at(1).value, "");
  // Removing a sensitive variable deletes its secret; an index past the end removes nothing.
  page->toggleEnvSensitive(1);
  type_env(1, "TOKEN2", "again");
  ASSERT_EQ(secrets().size(), 1u);
  page->removeEnvVar(7);
  EXPECT_EQ(stored("claude").env.size(), 2u);
  page->removeEnvVar(1);
  EXPECT_EQ(stored("claude").env.size(), 1u);
  EXPECT_TRUE(secrets().empty());
  // "Add variable" keeps what was typed elsewhere.
  page->editField(QStringLiteral("args"), QStringLiteral("--verbose"));
  page->editEnvValue(0, QStringLiteral(" spaced "));
  page->addEnvVar();
  EXPECT_EQ(stored("claude").args, "--verbose");
  EXPECT_EQ(stored("claude").env.at(0).value, " spaced ") << "values keep their spaces";
  EXPECT_EQ(stored("claude").env.size(), 2u);
  EXPECT_EQ(stored("claude").env.at(1), (EnvVar{"", "", false}));
}

TEST_F(ProvidersPageTest, ResetAndRemovalTakeTheInstancesSecretsWithThem) {
  add(instance("claude_work", Provider::Claude));
  make_page();
  for (const char* id : {"claude", "claude_work"}) {
    page->selectInstance(QString::fromLatin1(id));
    page->addEnvVar();
    page->toggleEnvSensitive(0);
    type_env(0, "ANTHROPIC_API_KEY", "old-key");
  }
  ASSERT_EQ(secrets().size(), 2u);
  // A reset empties the variables and deletes their secrets: a variable added again starts empty.
  page->selectInstance(QStringLiteral("claude"));
  page->reset();
  EXPECT_TRUE(stored("claude").env.empty());
  EXPECT_EQ(secrets().count("claude/ANTHROPIC_API_KEY"), 0u);
  page->addEnvVar();
  page->toggleEnvSensitive(0);
  page->editEnvKey(0, QStringLiteral("ANTHROPIC_API_KEY"));
  page->commit();
  page->selectInstance(QStringLiteral("claude"));
  EXPECT_EQ(page->env_list().rows()[0].placeholder, "value") << "no old key waiting";
  // Removal deletes the removed instance's secrets, and only those.
  service->update([](Settings& s) { settings_store::set_env_var_sensitive(s, "claude", 0, "ANTHROPIC_API_KEY", true, "kept"); });
  page->selectInstance(QStringLiteral("claude_work"));
  page->remove();
  EXPECT_FALSE(settings_store::has_provider_instance("claude_work"));
  EXPECT_EQ(page->selected().value_or(""), "claude") << "the first one left is selected";
  EXPECT_EQ(secrets(), (SecretsMap{{"claude/ANTHROPIC_API_KEY", "kept"}}));
  add(instance("claude_work", Provider::Claude));
  page->selectInstance(QStringLiteral("claude_work"));
  page->addEnvVar();
  page->toggleEnvSensitive(0);
  page->editEnvKey(0, QStringLiteral("ANTHROPIC_API_KEY"));
  page->commit();
  EXPECT_FALSE(has_secret("claude_work", "ANTHROPIC_API_KEY")) << "a new instance of that id starts clean";
}

TEST_F(ProvidersPageTest, TheWizardAddsPiTeamAB) {
  make_page();
  page->openWizard();
  EXPECT_TRUE(page->wizard().value("open").toBool());
  EXPECT_EQ(page->wizard().value("idPlaceholder").toString(), "claude_work");
  page->wizardKind(1);
  page->wizardNext();
  EXPECT_EQ(page->wizard().value("step").toInt(), 1);
  EXPECT_EQ(page->wizard().value("idPlaceholder").toString(), "pi_work");
  EXPECT_EQ(page->wizard().value("binaryPlaceholder").toString(), "pi");
  EXPECT_EQ(page->wizard().value("homePlaceholder").toString(), "~/.pi/agent");
  page->wizardNext();
  EXPECT_EQ(page->wizard().value("error").toString(), "Enter an instance ID.");
  page->wizardBack();
  EXPECT_TRUE(page->wizard().value("error").toString().isEmpty()) << "Back clears the message";
  page->wizardNext();
  page->wizardEdit(QStringLiteral("label"), QStringLiteral("Team A/B"));
  page->wizardAccent(2);
  page->wizardAccent(3);
  page->wizardAccent(3);  // a second click takes the accent back
  page->wizardNext();
  EXPECT_EQ(page->wizard().value("step").toInt(), 2);
  EXPECT_EQ(page->wizard().value("idText").toString(), "pi_team_a_b") << "the derived id shows";
  page->wizardEdit(QStringLiteral("args"), QStringLiteral(" --x "));
  page->wizardBack();
  page->wizardNext();
  EXPECT_EQ(page->wizard().value("argsText").toString(), " --x ") << "Back keeps the fields";
  page->wizardNext();
  EXPECT_FALSE(page->wizard().value("open").toBool());
  const ProviderInstance added = stored("pi_team_a_b");
  EXPECT_EQ(added.kind, Provider::Pi);
  EXPECT_EQ(added.name, "Team A/B");
  EXPECT_EQ(added.args, "--x");
  EXPECT_EQ(added.accent, "");
  EXPECT_TRUE(added.enabled);
  EXPECT_TRUE(added.env.empty());
  EXPECT_EQ(page->selected().value_or(""), "pi_team_a_b");
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"success", "Provider instance added"}));
  EXPECT_TRUE(catalog->entry("pi_team_a_b")->probing) << "the catalog probes it";
  // Cancel on the first step adds nothing; a new wizard starts afresh.
  page->openWizard();
  page->wizardKind(2);
  page->wizardBack();
  EXPECT_FALSE(page->wizard().value("open").toBool());
  page->openWizard();
  EXPECT_EQ(page->wizard().value("kind").toInt(), 0);
}

TEST_F(ProvidersPageTest, ModelsFavoritesMovesVisibilityAndCustomModels) {
  make_page();
  catalog::ProbeData data;
  for (const char* id : {"opus", "haiku"}) {
    catalog::ModelEntry m;
    m.instance = "claude";
    m.id = id;
    m.display_name = id;
    data.models.push_back(m);
  }
  catalog->apply_probe_report("claude", {data, std::nullopt});
  page->openAddModel();
  EXPECT_TRUE(shown("adding").toBool());
  page->editField(QStringLiteral("slug"), QStringLiteral("   "));
  page->submitCustomModel();
  EXPECT_EQ(shown("customError").toString(), "Enter a model slug.");
  page->editField(QStringLiteral("slug"), QStringLiteral("opus"));
  page->submitCustomModel();
  EXPECT_EQ(shown("customError").toString(), "That model is already built in.");
  page->editField(QStringLiteral("slug"), QStringLiteral("  mine  "));
  page->submitCustomModel();
  EXPECT_FALSE(shown("adding").toBool());
  ASSERT_EQ(stored("claude").custom_models.size(), 1u);
  EXPECT_EQ(stored("claude").custom_models[0].slug, "mine");
  page->openAddModel();
  page->editField(QStringLiteral("slug"), QStringLiteral("mine"));
  page->submitCustomModel();
  EXPECT_EQ(shown("customError").toString(), "That custom model is already saved.");
  page->cancelAddModel();

  page->startRename(QStringLiteral("mine"));
  EXPECT_EQ(shown("renamePlaceholder").toString(), "mine");
  page->editField(QStringLiteral("rename"), QStringLiteral(" My model "));
  page->saveRename();
  EXPECT_EQ(stored("claude").custom_models[0].name, "My model");

  page->toggleFavorite(QStringLiteral("claude:haiku"));
  EXPECT_EQ(settings_store::favorites(), (std::vector<std::string>{"claude:haiku"}));
  page->moveModel(0, 1);
  EXPECT_EQ(settings_store::model_order(), (std::vector<std::string>{"claude:haiku", "claude:opus", "claude:mine"}));
  page->moveModel(0, -1);  // off the list: nothing
  EXPECT_EQ(settings_store::model_order().front(), "claude:haiku");
  page->toggleModelVisible(QStringLiteral("claude:mine"));
  EXPECT_TRUE(settings_store::hidden_models().empty()) << "a custom model is always offered";
  page->toggleAllVisibility();
  EXPECT_EQ(settings_store::hidden_models(), (std::vector<std::string>{"claude:haiku", "claude:opus"}));
  EXPECT_EQ(shown("visibilityLabel").toString(), "Enable all");
  page->toggleAllVisibility();
  EXPECT_TRUE(settings_store::hidden_models().empty());
  page->removeCustomModel(QStringLiteral("mine"));
  EXPECT_TRUE(stored("claude").custom_models.empty());
}

// ---- program updates ----

// A scripted program that records its arguments and two variables, says something on standard
// error and exits with `code`.
std::string script(const std::filesystem::path& dir, const std::string& name, const std::string& stderr_text, int code) {
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n"
                      << "echo \"$0 $*|$CLAUDE_CONFIG_DIR|$JCODE_HOME|$MY_VAR|$SECRET_VAR\" >> " << (dir / "calls").string() << "\n"
                      << "printf '" << stderr_text << "' >&2\n"
                      << "exit " << code << "\n";
  ::chmod(path.c_str(), 0755);
  return path.string();
}

TEST_F(ProvidersPageTest, UpdatesRunTheProgramsOwnCommandWithTheLaunchEnvironment) {
  const auto bin = root.path() / "bin";
  const std::string claude = script(bin, "claude-bin", "progress\\nnetwork down\\n\\n   \\n", 1);
  ProviderInstance c = instance("claude_work", Provider::Claude);
  c.binary = claude;
  c.home = "~/.claude-work";
  c.env = {{"MY_VAR", "plain", false}, {"SECRET_VAR", "", true}};
  add(c);
  store_secret("claude_work", "SECRET_VAR", std::string("s3cret"));
  make_page();
  page->selectInstance(QStringLiteral("claude_work"));
  page->startUpdate();
  EXPECT_TRUE(page->updating("claude_work"));
  page->startUpdate();  // a second start while it runs is ignored
  jobs.wait_idle();
  EXPECT_FALSE(page->updating("claude_work"));
  EXPECT_EQ(file_text(bin / "calls"), claude + " update|" + (root.path() / "home/.claude-work").string() + "||plain|s3cret\n");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], (std::pair<std::string, std::string>{"error", "claude update failed: network down"}));
  EXPECT_TRUE(catalog->entry("claude_work")->probing) << "probed again";

  const std::string jcode = script(bin, "jcode-bin", "", 0);
  ProviderInstance j = instance("jcode_work", Provider::Jcode);
  j.binary = jcode;
  j.home = (root.path() / "jhome").string();
  add(j);
  page->selectInstance(QStringLiteral("jcode_work"));
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"success", "Updated with jcode update."}));
  std::filesystem::remove(bin / "calls");
  script(bin, "jcode-bin", "", 4);
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"error", "jcode update failed: failed"})) << "nothing on stderr";
  EXPECT_EQ(file_text(bin / "calls"), jcode + " update||" + (root.path() / "jhome").string() + "||\n");
}

TEST_F(ProvidersPageTest, APiUpdateRunsTheNpmBesideItElseTheOneOnPath) {
  const auto node = root.path() / "node/bin";
  const auto path_bin = root.path() / "pathbin";
  const std::string pi = script(node, "pi", "", 0);
  script(path_bin, "npm", "", 0);
  env.set("PATH", path_bin.string());
  ProviderInstance p = instance("pi_work", Provider::Pi);
  p.binary = pi;
  add(p);
  make_page();
  page->selectInstance(QStringLiteral("pi_work"));
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(file_text(path_bin / "calls"), (path_bin / "npm").string() + " install -g @earendil-works/pi-coding-agent@latest||||\n")
      << "npm on PATH";
  EXPECT_EQ(toasts.back().second, "Updated with npm install -g @earendil-works/pi-coding-agent.");
  const std::string beside = script(node, "npm", "E404 Not Found\\n", 1);
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(file_text(node / "calls"), beside + " install -g @earendil-works/pi-coding-agent@latest||||\n");
  EXPECT_EQ(toasts.back().second, "npm install -g @earendil-works/pi-coding-agent failed: E404 Not Found");
  // Without any npm the start fails with the system's reason.
  std::filesystem::remove(node / "npm");
  std::filesystem::remove(path_bin / "npm");
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(toasts.back().second, "npm install -g @earendil-works/pi-coding-agent failed: No such file or directory");
  // An instance whose program cannot be found offers nothing to run.
  const std::size_t before = toasts.size();
  page->selectInstance(QStringLiteral("pi"));
  page->startUpdate();
  jobs.wait_idle();
  EXPECT_EQ(toasts.size(), before);
}

}  // namespace
}  // namespace qc::providers

namespace qc::providers {
namespace {

// A registry of one package on 127.0.0.1: its packument and tarball served from a folder.
class LocalRegistry {
 public:
  explicit LocalRegistry(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    process::Command c;
    c.program = "/usr/bin/python3";
    c.args = {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir_.string()};
    c.env = process::Environment::current();
    auto shared = port_;
    process::OutputHandlers h;
    h.on_stdout = [shared](std::string&& line) {
      const auto at = line.find(" port ");
      if (at != std::string::npos) shared->set_value(std::stoi(line.substr(at + 6)));
      return at == std::string::npos;
    };
    process::SpawnOptions o;
    o.stdin_mode = process::Stdio::Null;
    o.stderr_mode = process::Stdio::Null;
    o.thread_prefix = "registry";
    if (auto child = process::ChildProcess::spawn(c, o, std::move(h))) child_ = std::move(*child);
  }
  int port() {
    auto f = port_->get_future();
    return f.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? f.get() : 0;
  }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<std::promise<int>> port_ = std::make_shared<std::promise<int>>();
  std::unique_ptr<process::ChildProcess> child_;
};

std::string run_shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST_F(ProvidersPageTest, APiUpdateRunsTheRealNpmIntoAThrowawayPrefix) {
  if (::access("/usr/bin/npm", X_OK) != 0 || ::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no npm or python3";
  const auto work = root.path() / "npm";
  const auto package = work / "package";
  std::filesystem::create_directories(package);
  std::ofstream(package / "package.json")
      << R"({"name":"@earendil-works/pi-coding-agent","version":"9.9.9","bin":{"pi":"cli.js"}})";
  std::ofstream(package / "cli.js") << "#!/usr/bin/env node\nconsole.log('9.9.9');\n";
  const auto served = work / "registry";
  std::filesystem::create_directories(served / "@earendil-works");
  const std::string packed = run_shell("cd '" + package.string() + "' && HOME='" + work.string() +
                                       "' npm pack --silent --pack-destination '" + served.string() + "' 2>/dev/null");
  const auto tarball = served / "earendil-works-pi-coding-agent-9.9.9.tgz";
  ASSERT_TRUE(std::filesystem::exists(tarball)) << packed;
  const std::string bytes = file_text(tarball);
  const QByteArray data(bytes.data(), qsizetype(bytes.size()));
  const std::string integrity = QCryptographicHash::hash(data, QCryptographicHash::Sha512).toBase64().toStdString();
  const std::string shasum = QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().toStdString();
  LocalRegistry registry(served);
  const int port = registry.port();
  ASSERT_GT(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
  std::ofstream(served / "@earendil-works/pi-coding-agent")
      << R"({"name":"@earendil-works/pi-coding-agent","dist-tags":{"latest":"9.9.9"},"versions":{"9.9.9":{)"
      << R"("name":"@earendil-works/pi-coding-agent","version":"9.9.9","bin":{"pi":"cli.js"},"dist":{"tarball":")"
      << base << tarball.filename().string() << R"(","integrity":"sha512-)" << integrity << R"(","shasum":")" << shasum
      << R"("}}}})";

  // npm and node from the system, its prefix, cache and registry the test's own: nothing leaves
  // the machine.
  env.set("PATH", "/usr/bin:/bin");
  env.set("HOME", work.string());
  env.set("NPM_CONFIG_PREFIX", (work / "prefix").string());
  env.set("NPM_CONFIG_CACHE", (work / "cache").string());
  env.set("NPM_CONFIG_REGISTRY", base);
  env.set("NPM_CONFIG_AUDIT", "false");
  env.set("NPM_CONFIG_FUND", "false");
  env.set("NPM_CONFIG_UPDATE_NOTIFIER", "false");
  const std::string pi = script(work / "bin", "pi", "", 0);
  ProviderInstance p = instance("pi_work", Provider::Pi);
  p.binary = pi;
  add(p);
  make_page();
  page->selectInstance(QStringLiteral("pi_work"));
  page->startUpdate();
  jobs.wait_idle();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"success", "Updated with npm install -g @earendil-works/pi-coding-agent."}));
  const auto installed = work / "prefix/lib/node_modules/@earendil-works/pi-coding-agent/package.json";
  EXPECT_NE(file_text(installed).find("\"version\":\"9.9.9\""), std::string::npos) << file_text(installed);
  EXPECT_TRUE(std::filesystem::exists(work / "prefix/bin/pi"));
}

}  // namespace
}  // namespace qc::providers
