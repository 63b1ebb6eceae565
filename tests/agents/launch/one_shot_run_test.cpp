#include "agents/launch/one_shot_run.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace qc::agents {
namespace {

using Words = std::vector<std::string>;

TEST(OneShotProgramArgs, ByKindModelAndLevel) {
  const Words claude_fixed = {"-p", "--output-format",     "text",   "--no-session-persistence", "--tools",
                              "",   "--strict-mcp-config", "--model"};
  auto with = [](Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  EXPECT_EQ(one_shot_program_args(Provider::Claude, "", std::nullopt), with(claude_fixed, {""}));
  EXPECT_EQ(one_shot_program_args(Provider::Claude, "haiku", ReasoningLevel::Minimal), with(claude_fixed, {"haiku"}));
  EXPECT_EQ(one_shot_program_args(Provider::Claude, "haiku", ReasoningLevel::Low),
            with(claude_fixed, {"haiku", "--effort", "low"}));
  EXPECT_EQ(one_shot_program_args(Provider::Pi, "", std::nullopt), (Words{"-p", "--no-session", "--no-tools"}));
  EXPECT_EQ(one_shot_program_args(Provider::Pi, "openrouter/a/b", ReasoningLevel::Minimal),
            (Words{"-p", "--no-session", "--no-tools", "--provider", "openrouter", "--model", "a/b", "--thinking",
                   "minimal"}));
  EXPECT_EQ(one_shot_program_args(Provider::Jcode, "m", std::nullopt), std::nullopt);
}

TEST(RunOneShot, ReturnsOutputOnlyForASuccessfulRun) {
  test::TempTree t;
  process::Environment env;
  env.set("PATH", "/usr/bin:/bin");
  env.set("TMPDIR", t.dir("tmp"));
  auto secrets = [] { return std::map<std::string, std::string>{}; };
  ProviderInstance pi;
  pi.id = "pi";
  pi.kind = Provider::Pi;
  // Echoes the prompt it read and the folder it ran in; refuses a prompt given as an argument.
  pi.binary = t.file("bin/pi", 0755,
                     "#!/bin/sh\nfor a; do [ \"$a\" = secret ] && exit 9; done\nprintf 'cwd=%s ' \"$PWD\"; cat\n");
  EXPECT_EQ(run_one_shot(pi, "", std::nullopt, "secret", env, secrets), "cwd=" + t.path("tmp") + " secret");

  pi.binary = t.file("bin/failing", 0755, "#!/bin/sh\necho Title; exit 1\n");
  EXPECT_EQ(run_one_shot(pi, "", std::nullopt, "p", env, secrets), std::nullopt);
  pi.binary = t.path("bin/missing");
  EXPECT_EQ(run_one_shot(pi, "", std::nullopt, "p", env, secrets), std::nullopt);

  ProviderInstance jcode;
  jcode.id = "jcode";
  jcode.kind = Provider::Jcode;
  jcode.binary = t.file("bin/jcode", 0755, "#!/bin/sh\necho never\n");
  EXPECT_EQ(run_one_shot(jcode, "m", std::nullopt, "p", env, secrets), std::nullopt);
}

}  // namespace
}  // namespace qc::agents
