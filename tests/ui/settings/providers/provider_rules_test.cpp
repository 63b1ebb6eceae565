// The Providers page's rules as tables: versions and the offered update, accents and the
// palette's choices, the status and account lines per probe state, the program path's note on
// real files, the kind's texts, and the wizard's ids with their messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/settings/providers/provider_models.h"
#include "ui/settings/providers/provider_rules.h"
#include "ui/themes/palette.h"

namespace qc::providers {
namespace {

catalog::CatalogEntry entry_of(Provider kind, catalog::ProbeStatus status) {
  catalog::CatalogEntry e;
  e.instance.id = std::string(wire_name(kind));
  e.instance.kind = kind;
  e.status = std::move(status);
  return e;
}

TEST(ProviderRules, VersionsAndTheOfferedUpdate) {
  EXPECT_EQ(version_parts("v1.2.10"), (std::vector<std::uint64_t>{1, 2, 10}));
  EXPECT_EQ(version_parts("1.2.3-beta.1"), (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(version_parts("vv2+7"), (std::vector<std::uint64_t>{2, 7}));
  EXPECT_EQ(version_parts("1..2"), (std::vector<std::uint64_t>{1}));
  EXPECT_TRUE(version_parts("99999999999999999999.1").empty()) << "past 64 bits";
  EXPECT_TRUE(version_parts("").empty());
  struct Case {
    std::optional<std::string> installed, latest;
    bool update;
  } cases[] = {{"1.2.9", "v1.2.10", true},       {"1.2.3", "1.2.3-beta.1", false}, {"2.0", "2.0.0", true},
               {std::nullopt, "9.9.9", false},  {"1.0.0", std::nullopt, false},   {"1.2.3", "1.2.3", false},
               {"1.10.0", "1.9.9", false},      {"2.1.0-beta", "2.1.0", false}};
  for (const Case& c : cases) {
    catalog::CatalogEntry e;
    e.version = c.installed;
    e.latest_version = c.latest;
    EXPECT_EQ(update_available(e), c.update) << c.installed.value_or("-") << " vs " << c.latest.value_or("-");
  }
}

TEST(ProviderRules, AccentsAndTheNineChoices) {
  for (const char* good : {"#abc", "abc", "##a1B2c3", "  2563eb  ", "#FB794A"})
    EXPECT_TRUE(parse_accent(good).has_value()) << good;
  for (const char* bad : {"#abcd", "#12345", "blue", "", "#", "#ggg", "12 45 6"})
    EXPECT_FALSE(parse_accent(bad).has_value()) << bad;
  EXPECT_EQ(accent_text(*parse_accent("#ABC")), "#aabbcc");
  EXPECT_EQ(accent_text(*parse_accent("2563eb")), "#2563eb");
  std::vector<std::string> graphite;
  for (const auto& c : accent_choices(metal::graphite())) graphite.push_back(accent_text(c));
  EXPECT_EQ(graphite, (std::vector<std::string>{"#fb794a", "#ed6ba2", "#25c2c3", "#ce76dc", "#3e9bfa", "#8986fa",
                                                "#3fb97a", "#f5bf55", "#ff7a66"}));
}

TEST(ProviderRules, StatusAndAccountPerProbeState) {
  using S = catalog::ProbeStatus;
  struct Case {
    Provider kind;
    S status;
    std::optional<std::string> email, plan;
    bool models;
    Led led;
    const char* status_text;
    const char* account;
  } cases[] = {
      {Provider::Claude, S::off(), {}, {}, false, Led::Off, "Disabled", "Turn the provider on to check its account."},
      {Provider::Pi, S::off(), {}, {}, false, Led::Off, "Disabled", "Turn the provider on to check its account."},
      {Provider::Claude, S::checking(), {}, {}, false, Led::Amber, "Checking provider status",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
      {Provider::Claude, S::missing(), {}, {}, false, Led::Red, "Not found \u00b7 CLI not detected on PATH.",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
      {Provider::Jcode, S::failed("exit 3"), {}, {}, false, Led::Red, "Unavailable \u00b7 exit 3",
       "jcode signs in itself: run jcode login in a terminal."},
      {Provider::Claude, S::ready(), "a@b.c", "Max", false, Led::Green, "Authenticated \u00b7 Max", "Signed in as a@b.c"},
      {Provider::Claude, S::ready(), {}, {}, false, Led::Amber, "Not authenticated",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
      {Provider::Pi, S::ready(), {}, {}, true, Led::Green, "Available",
       "Pi signs in to model providers itself: run pi in a terminal and use /login."},
      {Provider::Pi, S::ready(), {}, "Pro", false, Led::Amber, "Needs attention \u00b7 No models configured \u00b7 Pro",
       "Pi signs in to model providers itself: run pi in a terminal and use /login."},
  };
  for (const Case& c : cases) {
    catalog::CatalogEntry e = entry_of(c.kind, c.status);
    e.account_email = c.email;
    e.plan_label = c.plan;
    if (c.models) e.models.push_back(catalog::ModelEntry{});
    const ProviderStatus s = provider_status(e);
    EXPECT_EQ(s.led, c.led) << c.status_text;
    EXPECT_EQ(s.text, c.status_text);
    EXPECT_EQ(account_text(e), c.account) << c.status_text;
  }
  catalog::CatalogEntry signed_in = entry_of(Provider::Claude, S::ready());
  signed_in.account_email = "me@x.y";
  EXPECT_EQ(display_name_note(signed_in), "Authenticated as me@x.y");
  signed_in.plan_label = "Team";
  EXPECT_EQ(display_name_note(signed_in), "Authenticated as me@x.y \u00b7 Team");
  EXPECT_EQ(display_name_note(entry_of(Provider::Pi, S::missing())), "Not found \u00b7 CLI not detected on PATH.");
}

// A Claude Rido that answers with an API key is signed in; an override variable a new instance
// does not read is named where its program is not found.
TEST(ProviderRules, TheTextsSayWhatIsTrue) {
  using S = catalog::ProbeStatus;
  process::Environment with_override;
  with_override.set("QUORLINE_CODE_CLAUDE_BIN", "/opt/claude/bin/claude");
  const process::Environment plain;
  struct Case {
    const char* id;
    S status;
    std::optional<std::string> email, key;
    const process::Environment* env;
    Led led;
    const char* status_text;
    const char* account;
  } cases[] = {
      {"claude", S::ready(), {}, "ANTHROPIC_API_KEY", &plain, Led::Green,
       "Authenticated \u00b7 API key from ANTHROPIC_API_KEY", "Signed in with the API key from ANTHROPIC_API_KEY."},
      {"claude", S::ready(), "a@b.c", "ANTHROPIC_API_KEY", &plain, Led::Green, "Authenticated", "Signed in as a@b.c"},
      {"claude_work", S::missing(), {}, {}, &with_override, Led::Red,
       "Not found \u00b7 QUORLINE_CODE_CLAUDE_BIN sets only the built-in instance's program.",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
      {"claude_work", S::missing(), {}, {}, &plain, Led::Red, "Not found \u00b7 CLI not detected on PATH.",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
      {"claude_work", S::missing(), {}, {}, nullptr, Led::Red, "Not found \u00b7 CLI not detected on PATH.",
       "Not signed in. Run claude in a terminal and log in, then refresh."},
  };
  for (const Case& c : cases) {
    catalog::CatalogEntry e = entry_of(Provider::Claude, c.status);
    e.instance.id = c.id;
    e.account_email = c.email;
    e.api_key_source = c.key;
    const ProviderStatus s = provider_status(e, c.env);
    EXPECT_EQ(s.led, c.led) << c.status_text;
    EXPECT_EQ(s.text, c.status_text);
    EXPECT_EQ(display_name_note(e, c.env), c.email ? "Authenticated as " + *c.email : std::string(c.status_text));
    EXPECT_EQ(account_text(e), c.account) << c.status_text;
  }

  // The note under "Binary path" of a new instance says so too, and only while nothing is found.
  ProviderInstance work;
  work.id = "claude_work";
  work.kind = Provider::Claude;
  with_override.set("HOME", "/nonexistent");
  with_override.set("PATH", "/nonexistent");
  EXPECT_EQ(binary_status_text(work, with_override),
            "Not found on PATH or in the usual install folders. QUORLINE_CODE_CLAUDE_BIN sets only the built-in "
            "instance's program.");
  work.binary = "/opt/claude/bin/claude";
  EXPECT_EQ(binary_status_text(work, with_override), "/opt/claude/bin/claude isn't an executable file.");
}

TEST(ProviderRules, TheProgramPathsNoteOnRealFiles) {
  test::TempDir home;
  const auto bin = home.path() / "bin";
  std::filesystem::create_directories(bin / "folder");
  std::ofstream(bin / "tool") << "#!/bin/sh\n";
  ::chmod((bin / "tool").c_str(), 0755);
  std::ofstream(bin / "plain") << "text\n";
  ::chmod((bin / "plain").c_str(), 0644);
  std::filesystem::create_symlink(bin / "tool", bin / "link");
  std::filesystem::create_symlink(bin / "missing", bin / "dangling");
  // The note writes the home folder as "~" (the program's own home).
  test::ScopedEnv process_home("HOME", home.path().c_str());
  process::Environment env;
  env.set("HOME", home.path().string());
  env.set("PATH", "/nonexistent");
  auto note = [&](const std::string& id, Provider kind, const std::string& binary) {
    ProviderInstance i;
    i.id = id;
    i.kind = kind;
    i.binary = binary;
    return binary_status_text(i, env);
  };
  EXPECT_EQ(note("jcode", Provider::Jcode, "~/bin/tool"), "Using ~/bin/tool.");
  EXPECT_EQ(note("jcode", Provider::Jcode, (bin / "link").string()), "Using ~/bin/link.") << "a link to a program";
  EXPECT_EQ(note("jcode", Provider::Jcode, "~/bin/plain"), "~/bin/plain isn't an executable file.") << "no execute bit";
  EXPECT_EQ(note("jcode", Provider::Jcode, "~/bin/folder"), "~/bin/folder isn't an executable file.");
  EXPECT_EQ(note("jcode", Provider::Jcode, "~/bin/dangling"), "~/bin/dangling isn't an executable file.");
  EXPECT_EQ(note("jcode_work", Provider::Jcode, ""), "Not found on PATH or in the usual install folders.");
  env.set("QUORLINE_CODE_JCODE_BIN", "");
  EXPECT_EQ(note("jcode", Provider::Jcode, "~/bin/tool"),
            " isn't an executable file. Set by QUORLINE_CODE_JCODE_BIN, which wins over this field.")
      << "an empty override still wins";
  EXPECT_EQ(note("jcode_work", Provider::Jcode, "~/bin/tool"), "Using ~/bin/tool.") << "only the built-in instance";
  env.set("QUORLINE_CODE_JCODE_BIN", (bin / "tool").string());
  EXPECT_EQ(note("jcode", Provider::Jcode, ""), "Using ~/bin/tool. Set by QUORLINE_CODE_JCODE_BIN, which wins over this field.");
}

TEST(ProviderRules, KindTextsBuiltInsAndResets) {
  EXPECT_EQ(kind_texts(Provider::Pi).home_placeholder, "~/.pi/agent");
  EXPECT_EQ(kind_texts(Provider::Pi).slug_placeholder, "anthropic/claude-sonnet-5");
  EXPECT_EQ(kind_texts(Provider::Claude).args_placeholder, "e.g. --chrome");
  EXPECT_TRUE(kind_texts(Provider::Jcode).args_placeholder.empty());
  EXPECT_EQ(kind_texts(Provider::Jcode).home_label, "JCODE_HOME path");
  ProviderInstance claude;
  EXPECT_TRUE(is_builtin(claude));
  EXPECT_FALSE(reset_changes_something(claude));
  claude.auto_compact = "300000";
  EXPECT_TRUE(reset_changes_something(claude));
  ProviderInstance work;
  work.id = "claude_work";
  EXPECT_FALSE(is_builtin(work));
}

TEST(ProviderRules, TheWizardsIdsAndMessages) {
  auto exists = [](const std::string& id) { return id == "claude" || id == "pi"; };
  struct Case {
    const char* id;
    const char* label;
    Provider kind;
    const char* out;
    const char* error;
  } cases[] = {
      {"", "", Provider::Claude, "", "Enter an instance ID."},
      {"   ", "  ", Provider::Claude, "", "Enter an instance ID."},
      {"", "Team A/B", Provider::Pi, "pi_team_a_b", nullptr},
      {"", "My Work", Provider::Claude, "claude_my_work", nullptr},
      {"", "My Work!", Provider::Pi, "pi_my_work_", nullptr},
      {"", "\u00dcber", Provider::Jcode, "jcode__ber", nullptr},
      {"claude work", "", Provider::Claude, "claude work", "Instance IDs use letters, digits, '-', or '_'."},
      {"claud\u00e9", "", Provider::Claude, "claud\u00e9", "Instance IDs use letters, digits, '-', or '_'."},
      {" my-id_2 ", "Label", Provider::Claude, "my-id_2", nullptr},
      {"claude", "", Provider::Claude, "claude", "An instance called claude already exists."},
      {"Claude", "", Provider::Claude, "Claude", nullptr},
      // The usage hubs' keys live in secrets.json under that id: an instance must not share it.
      {"usage_hubs", "", Provider::Pi, "usage_hubs", "An instance called usage_hubs already exists."},
  };
  for (const Case& c : cases) {
    const WizardId w = check_wizard_id(c.id, c.label, c.kind, exists);
    EXPECT_EQ(w.id, c.out) << c.id << " / " << c.label;
    EXPECT_EQ(w.error.value_or(""), c.error ? c.error : "") << c.id << " / " << c.label;
  }
}

// ---- models ----

catalog::ModelEntry model(const std::string& id, bool fast = false, bool thinking = false, bool legacy = false) {
  catalog::ModelEntry m;
  m.instance = "claude";
  m.id = id;
  m.display_name = id == "opus" ? "Claude Opus" : id;
  m.fast_mode = fast;
  if (thinking) m.efforts = {ReasoningLevel::High};
  m.legacy = legacy;
  return m;
}

TEST(ProviderModels, GroupsCountsFilterAndTheEmptyLines) {
  catalog::CatalogEntry e;
  e.instance.id = "claude";
  e.status = catalog::ProbeStatus::ready();
  e.probed_models = {model("opus", true, true), model("haiku"), model("old", false, false, true)};
  e.models = e.probed_models;
  e.instance.custom_models = {{"mine", ""}};
  e.models.push_back(model("mine"));
  const std::vector<std::string> favorites{"claude:opus", "claude:mine"};
  const std::vector<std::string> hidden{"claude:opus", "claude:mine", "claude:old"};
  ModelsView v = models_view(e, favorites, hidden, "");
  EXPECT_EQ(v.counts, "4 models \u00b7 2 favorites \u00b7 3 hidden");
  EXPECT_FALSE(v.filter_shown);
  EXPECT_EQ(v.visibility_label, "Enable all");
  ASSERT_EQ(v.groups.size(), 3u);
  EXPECT_EQ(v.groups[0].title, "Favorites");
  ASSERT_EQ(v.groups[0].rows.size(), 1u);
  EXPECT_EQ(v.groups[0].rows[0].id, "mine") << "a hidden custom model stays where it is shown";
  EXPECT_TRUE(v.groups[0].rows[0].custom_only);
  EXPECT_EQ(v.groups[1].rows[0].id, "haiku");
  EXPECT_EQ(v.groups[2].title, "Hidden from picker");
  ASSERT_EQ(v.groups[2].rows.size(), 2u);
  EXPECT_EQ(v.groups[2].rows[0].id, "opus") << "a hidden favourite is hidden";
  EXPECT_EQ(v.groups[2].rows[0].badges, "Fast mode \u00b7 Thinking");
  EXPECT_EQ(v.groups[2].rows[1].badges, "Legacy");
  EXPECT_EQ(v.visible_keys, (std::vector<std::string>{"claude:opus", "claude:haiku", "claude:old"}));
  EXPECT_TRUE(v.groups[2].rows[0].first);
  EXPECT_TRUE(v.groups[0].rows[0].last);

  // The filter, in capitals with spaces, matches names and ids; the counts stay.
  v = models_view(e, favorites, hidden, model_filter("  OPUS "));
  ASSERT_EQ(v.groups.size(), 1u);
  EXPECT_EQ(v.groups[0].rows[0].id, "opus");
  EXPECT_EQ(v.groups[0].rows[0].position, 0u) << "its place in the whole list";
  EXPECT_EQ(v.counts, "4 models \u00b7 2 favorites \u00b7 3 hidden");
  v = models_view(e, favorites, hidden, "zzz");
  EXPECT_TRUE(v.groups.empty());
  EXPECT_TRUE(v.empty_line.empty()) << "a filter that matches nothing is no empty instance";

  for (int i = 0; i < 5; ++i) e.models.push_back(model("m" + std::to_string(i)));
  EXPECT_TRUE(models_view(e, {}, {}, "").filter_shown) << "nine models";
  e.models.pop_back();
  EXPECT_FALSE(models_view(e, {}, {}, "").filter_shown) << "eight";

  catalog::CatalogEntry none;
  none.status = catalog::ProbeStatus::off();
  EXPECT_EQ(models_view(none, {}, {}, "").empty_line, "Turn the provider on to list its models.");
  EXPECT_TRUE(models_view(none, {}, {}, "").visibility_disabled);
  EXPECT_EQ(models_view(none, {}, {}, "").visibility_label, "Disable all");
  none.status = catalog::ProbeStatus::checking();
  EXPECT_EQ(models_view(none, {}, {}, "").empty_line, "Asking for its models\u2026");
  none.status = catalog::ProbeStatus::failed("x");
  EXPECT_EQ(models_view(none, {}, {}, "").empty_line, "No models reported.");
}

TEST(ProviderModels, MovesAndCustomModelMessages) {
  const std::vector<std::string> keys{"a", "b", "c"};
  EXPECT_EQ(moved_keys(keys, 1, -1), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(moved_keys(keys, 1, 1), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_FALSE(moved_keys(keys, 0, -1));
  EXPECT_FALSE(moved_keys(keys, 2, 1));
  EXPECT_FALSE(moved_keys(keys, 7, -1));

  catalog::CatalogEntry e;
  e.instance.id = "claude";
  e.probed_models = {model("opus")};
  e.models = e.probed_models;
  e.instance.custom_models = {{"mine", ""}};
  e.models.push_back(model("mine"));
  EXPECT_EQ(custom_model_error(e, "", false).value_or(""), "Enter a model slug.");
  EXPECT_EQ(custom_model_error(e, "opus", false).value_or(""), "That model is already built in.");
  EXPECT_EQ(custom_model_error(e, "Opus", false).value_or(""), "") << "case-sensitive";
  EXPECT_EQ(custom_model_error(e, "mine", true).value_or(""), "That custom model is already saved.");
  EXPECT_FALSE(custom_model_error(e, "new-one", false));
}

}  // namespace
}  // namespace qc::providers
