#include "agents/launch/agent_backends.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_tree.h"

namespace qc::agents {
namespace {

using test::TempTree;

ProviderInstance instance(Provider kind, std::string id) {
  ProviderInstance i;
  i.kind = kind;
  i.id = std::move(id);
  return i;
}

process::Environment env_of(std::initializer_list<std::pair<const char*, std::string>> vars) {
  process::Environment env;
  for (const auto& [k, v] : vars) env.set(k, v);
  return env;
}

TEST(AgentBackends, EachKindHasItsOwnBackend) {
  for (Provider kind : kAllProviders) EXPECT_EQ(backend(kind).kind(), kind) << wire_name(kind);
}

TEST(ResolveAgentProgram, OverrideVariableOnlyForTheBuiltInInstance) {
  const std::pair<Provider, const char*> rows[] = {{Provider::Claude, "QUORLINE_CODE_CLAUDE_BIN"},
                                                   {Provider::Pi, "QUORLINE_CODE_PI_BIN"},
                                                   {Provider::Jcode, "QUORLINE_CODE_JCODE_BIN"}};
  for (const auto& [kind, variable] : rows) {
    SCOPED_TRACE(variable);
    auto env = env_of({{variable, "/opt/forced/agent"}, {"PATH", "/nonexistent"}});
    auto builtin = instance(kind, std::string(wire_name(kind)));
    builtin.binary = "/typed/agent";
    EXPECT_EQ(resolve_agent_program(builtin, env), "/opt/forced/agent");
    auto other = instance(kind, std::string(wire_name(kind)) + "-work");
    other.binary = "/typed/agent";
    EXPECT_EQ(resolve_agent_program(other, env), "/typed/agent");
  }
}

TEST(ResolveAgentProgram, TypedBinaryIsTrimmedAndExpandedUnchecked) {
  auto env = env_of({{"HOME", "/home/u"}});
  auto i = instance(Provider::Pi, "pi");
  i.binary = "  ~/tools/pi  ";
  EXPECT_EQ(resolve_agent_program(i, env), "/home/u/tools/pi");
  i.binary = "~";
  EXPECT_EQ(resolve_agent_program(i, env), "/home/u");
  i.binary = "~//opt/pi";  // an absolute rest stands alone
  EXPECT_EQ(resolve_agent_program(i, env), "/opt/pi");
  i.binary = "~/";
  EXPECT_EQ(resolve_agent_program(i, env), "/home/u/");
  i.binary = "~user/pi";
  EXPECT_EQ(resolve_agent_program(i, env), "~user/pi");
}

TEST(ResolveAgentProgram, SearchesPathThenHomeFallbacksSkippingUnusableCandidates) {
  TempTree t;
  t.dir("a/claude");         // a folder, not a program
  t.file("b/claude", 0644);  // no execute bit
  std::string real = t.file("real/claude-bin");
  t.link("c/claude", real);  // a link to a program qualifies
  t.file("home/.local/bin/claude");
  auto builtin = instance(Provider::Claude, "claude");

  auto env = env_of({{"PATH", t.path("a") + ":" + t.path("b") + ":" + t.path("c")}, {"HOME", t.path("home")}});
  EXPECT_EQ(resolve_agent_program(builtin, env), t.path("c/claude"));

  env.set("PATH", t.path("a") + ":" + t.path("b"));
  EXPECT_EQ(resolve_agent_program(builtin, env), t.path("home/.local/bin/claude"));

  auto jcode = instance(Provider::Jcode, "jcode");
  if (!std::filesystem::exists("/usr/local/bin/jcode") && !std::filesystem::exists("/usr/bin/jcode")) {
    EXPECT_EQ(resolve_agent_program(jcode, env), std::nullopt);
    auto failure = agent_command(jcode, env);
    ASSERT_FALSE(failure.has_value());
    EXPECT_EQ(failure.error().text(), "could not find the `jcode` CLI on PATH (set its path in Settings → Providers)");
  }
}

TEST(ResolveAgentProgram, RelativeCandidatesAreNeverUsed) {
  TempTree t;
  t.file("work/claude");
  t.file("work/.local/bin/claude");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(t.path("work"));
  auto builtin = instance(Provider::Claude, "claude-x");
  // An empty PATH entry and an unset HOME would both mean the current folder.
  auto env = env_of({{"PATH", ":relative"}});
  auto found = resolve_agent_program(builtin, env);
  std::filesystem::current_path(old);
  if (found) {
    EXPECT_TRUE(found->starts_with("/usr/")) << *found;
  }
}

TEST(ResolveAgentProgram, PiUnderNodeVersionsTakesTheListingOrder) {
  TempTree t;
  t.file("home/.nvm/versions/node/v20.1.0/bin/pi");
  t.file("home/.nvm/versions/node/v22.3.0/bin/pi");
  t.dir("home/.nvm/versions/node/v18.0.0");  // no pi here
  std::string first;
  DIR* dir = opendir(t.path("home/.nvm/versions/node").c_str());
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n == "v18.0.0") continue;
    if (first.empty()) first = n;
  }
  closedir(dir);
  auto env = env_of({{"PATH", t.path("empty")}, {"HOME", t.path("home")}});
  if (std::filesystem::exists("/usr/local/bin/pi") || std::filesystem::exists("/usr/bin/pi"))
    GTEST_SKIP() << "a system pi exists";
  EXPECT_EQ(resolve_agent_program(instance(Provider::Pi, "pi"), env),
            t.path("home/.nvm/versions/node/" + first + "/bin/pi"));
}

TEST(AgentCommand, CleansTheEnvironmentAndAddsHomeAndVariables) {
  auto env = env_of({{"HOME", "/home/u"},
                     {"PATH", "/usr/bin:/bin"},
                     {"CLAUDECODE", "1"},
                     {"CLAUDE_CODE_ENTRYPOINT", "cli"},
                     {"CLAUDE_PID", "7"},
                     {"KEEP", "yes"}});
  auto i = instance(Provider::Claude, "claude");
  i.binary = "/opt/claude";
  i.home = " ~/.claude-work ";
  i.env = {{" API_KEY ", "plain", false},
           {"  ", "skipped", false},
           {"TOKEN", "", true},
           {"MISSING", "", true},
           {"API_KEY", "later", false}};
  int loads = 0;
  auto cmd = agent_command(i, env, [&] {
    ++loads;
    return std::map<std::string, std::string>{{"claude/TOKEN", "s3cret"}};
  });
  ASSERT_TRUE(cmd.has_value());
  EXPECT_EQ(cmd->program, "/opt/claude");
  const auto& e = cmd->command.env;
  for (auto key : kInheritedAgentVariables) EXPECT_FALSE(e.contains(key)) << key;
  EXPECT_EQ(e.get("KEEP"), "yes");
  EXPECT_EQ(e.get("CLAUDE_CONFIG_DIR"), "/home/u/.claude-work");
  EXPECT_EQ(e.get("API_KEY"), "later");
  EXPECT_EQ(e.get("TOKEN"), "s3cret");
  EXPECT_EQ(e.get("MISSING"), "");
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(cmd->command.args.empty());

  i.home = "  ";
  auto no_home = agent_command(i, env, {});
  EXPECT_FALSE(no_home->command.env.contains("CLAUDE_CONFIG_DIR"));
}

TEST(AgentCommand, PiGetsItsFolderFirstOnPathAndJcodeItsRuntimeFolder) {
  TempTree t;
  auto env = env_of({{"PATH", "/usr/bin:/bin"}});
  auto pi = instance(Provider::Pi, "pi");
  pi.binary = "/opt/node/bin/pi";
  pi.home = "/cfg/pi";
  pi.env = {{"PATH", "/ignored", false}};
  auto p = agent_command(pi, env);
  EXPECT_EQ(p->command.env.get("PATH"), "/opt/node/bin:/usr/bin:/bin");
  EXPECT_EQ(p->command.env.get("PI_CODING_AGENT_DIR"), "/cfg/pi");
  EXPECT_EQ(agent_command(pi, env_of({{"PATH", "/usr/bin::/bin"}}))->command.env.get("PATH"),
            "/opt/node/bin:/usr/bin::/bin");
  EXPECT_EQ(agent_command(pi, env_of({}))->command.env.get("PATH"), "/opt/node/bin");

  auto jc = instance(Provider::Jcode, "jcode");
  jc.binary = "/opt/jcode";
  jc.home = t.path("jhome");
  auto j = agent_command(jc, env);
  EXPECT_EQ(j->command.env.get("JCODE_HOME"), t.path("jhome"));
  EXPECT_EQ(j->command.env.get("JCODE_RUNTIME_DIR"), t.path("jhome/runtime"));
  struct stat st {};
  ASSERT_EQ(stat(t.path("jhome/runtime").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  jc.home = t.file("a-file") + "/sub";  // cannot be created: only the runtime variable is left out
  auto j2 = agent_command(jc, env);
  EXPECT_FALSE(j2->command.env.contains("JCODE_RUNTIME_DIR"));
  EXPECT_TRUE(j2->command.env.contains("JCODE_HOME"));
}

}  // namespace
}  // namespace qc::agents
