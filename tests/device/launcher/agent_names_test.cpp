#include <gtest/gtest.h>

#include <algorithm>

#include "device/launcher/agent_names.h"

namespace qc::device {
namespace {

TEST(AgentNames, FnvPairHexAgreesWithTheReferenceValues) {
  // "" and "abc" are the given values; the others were worked out apart from this code.
  const std::pair<std::string, std::string> cases[] = {
      {"", "cbf29ce484222325cbf29ce4"},
      {"abc", "e71fa2190541574b414251ac"},
      {"local", "249f1fb6f3a680e8a9d2b18f"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fnv_pair_hex(in), out) << in;
  EXPECT_EQ(host_config_name("local"), "249f1fb6f3a680e8a9d2b18f.json");
}

TEST(AgentNames, ASessionNameIsStableAndDiffersWithEachId) {
  const std::string name = agent_session_name("t1", "local", "d1");
  EXPECT_EQ(name, "quorline-a932690ea84ad586dca6c5cd");
  EXPECT_EQ(agent_session_name("t1", "local", "d1"), name);
  for (const auto& other : {agent_session_name("t2", "local", "d1"), agent_session_name("t1", "Local", "d1"),
                            agent_session_name("t1", "local", "d2"),
                            // The ids are kept apart: moving a character between them is another name.
                            agent_session_name("t1l", "ocal", "d1")})
    EXPECT_NE(other, name);
}

TEST(AgentNames, ShellWords) {
  const std::pair<std::string, std::string> cases[] = {
      {"/x/y", "/x/y"},
      {"A-z_0.9:/-", "A-z_0.9:/-"},
      {"", "''"},
      {"/with space/bin", "'/with space/bin'"},
      {"it's", "'it'\"'\"'s'"},
      {"$HOME", "'$HOME'"},
      {"a\"b", "'a\"b'"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(shell_word(in), out) << in;
}

TEST(AgentNames, TargetArgumentsAndQuickStartPerPlatform) {
  const DeviceSummary pixel{"local", "emulator-5554", Platform::Android, "Pixel 8", "14", true, false};
  const DeviceSummary phone{"local", "SIM-1", Platform::Ios, "iPhone 16", "18.2", false, false};
  EXPECT_EQ(agent_target_args(pixel), (std::vector<std::string>{"--platform", "android", "--serial", "emulator-5554"}));
  EXPECT_EQ(agent_target_args(phone), (std::vector<std::string>{"--platform", "ios", "--udid", "SIM-1"}));

  std::vector<std::string> args = agent_target_args(pixel);
  args.insert(args.end(), {"--config", "/data/device/hosts/x.json", "--session", "quorline-abc"});
  const std::string a = "--platform android --serial emulator-5554 --config /data/device/hosts/x.json --session quorline-abc";
  const std::string text = agent_quick_start(pixel, args, "/data/device/bin/agent-device");
  const std::string c = "/data/device/bin/agent-device";
  const std::string expected =
      "The user is watching Pixel 8 (14) in the Device panel.\n"
      "Drive it with " + c + ". Use this exact executable path; login shells may reset PATH. Always pass " + a + ".\n"
      "Typical loop:\n"
      "  " + c + " open <bundle-or-package-id> " + a + "     # or: open <app> <deep-link-url>\n"
      "  " + c + " snapshot -i " + a + "                     # accessibility tree with @eN refs\n"
      "  " + c + " click @e3 " + a + "\n"
      "  " + c + " fill @e5 \"text\" " + a + "\n"
      "  " + c + " screenshot /tmp/shot.png " + a + "        # or call device_screenshot\n"
      "  " + c + " install <app> <path-to-.app-or-.apk> " + a + "\n"
      "Prefer snapshot refs over coordinates. Run " + c + " help for workflow guides and " + c +
      " <command> --help for flags.\n"
      "Prefer agent-device for driving this device. simctl, adb, and xcrun remain available for anything it does not "
      "cover.\n"
      "Keep the returned --config and --session flags on every command. Other devices can be used concurrently; "
      "opening one does not switch these commands.\n"
      "The Android snapshot helper installs itself on first use.";
  EXPECT_EQ(text, expected);

  // A command in a folder with a space and a quote is one quoted word everywhere it appears; the
  // last line is the simulator's.
  const std::string ios = agent_quick_start(phone, agent_target_args(phone), "/Users/o'neil/my bin/agent-device");
  const std::string quoted = "'/Users/o'\"'\"'neil/my bin/agent-device'";
  EXPECT_NE(ios.find("Drive it with " + quoted + ". "), std::string::npos) << ios;
  EXPECT_NE(ios.find("Run " + quoted + " help for workflow guides and " + quoted + " <command>"), std::string::npos);
  EXPECT_EQ(ios.find("/Users/o'neil"), std::string::npos);
  EXPECT_TRUE(ios.ends_with("First use builds an XCTest runner and can take a couple of minutes; later commands are fast."));
  EXPECT_EQ(std::count(ios.begin(), ios.end(), '\n'), 12);
}

}  // namespace
}  // namespace qc::device
