// A proposed plan: its title, fold rule and file name, where it is downloaded, and saving it
// without replacing a file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "json/json.h"
#include "support/temp_dir.h"
#include "ui/chat/transcript/plan_file.h"

namespace qc::transcript {
namespace {

namespace fs = std::filesystem;

PlanText plan(std::string_view text) {
  json::Value input = json::Value::object();
  input["plan"] = std::string(text);
  return plan_from_tool_input(input);
}

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlanFile, TitlesFoldingAndNames) {
  EXPECT_EQ(plan("intro\n## Refactor parser\nsteps").title, "Refactor parser");
  EXPECT_EQ(plan("\n\n  First words  \nmore").title, "First words");
  EXPECT_EQ(plan("###").title, "");
  EXPECT_EQ(plan(" \n").title, "Proposed plan");
  EXPECT_EQ(plan_from_tool_input(json::Value::object()).title, "Proposed plan");
  EXPECT_EQ(plan_file_name("Refactor parser"), "refactor-parser.md");

  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += (i ? "\n" : "") + std::string(44, 'x');
  ASSERT_EQ(twenty.size(), 899u);
  EXPECT_FALSE(plan_is_long(twenty + "x"));  // 900 characters on 20 lines
  EXPECT_TRUE(plan_is_long(twenty + "xx"));
  EXPECT_TRUE(plan_is_long(twenty + "\n"));  // 21 lines
  EXPECT_EQ(plan_preview("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
}

TEST(PlanFile, DownloadFolderByDesktopSettingThenHomeThenTemporary) {
  test::TempDir dir;
  const fs::path home = dir.path() / "home";
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Downloads");
  fs::create_directories(home / "Telechargements");
  process::Environment env;
  env.set("HOME", home.string());
  env.set("TMPDIR", (dir.path() / "tmp").string());
  EXPECT_EQ(plan_download_folder(env), home / "Downloads");
  std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                   << "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n";
  EXPECT_EQ(plan_download_folder(env), home / "Telechargements");
  fs::remove_all(home / "Telechargements");
  fs::remove_all(home / "Downloads");
  EXPECT_EQ(plan_download_folder(env), dir.path() / "tmp");
}

TEST(PlanFile, SavingNeverReplacesAFile) {
  test::TempDir dir;
  std::ofstream(dir.path() / "plan.md") << "mine";
  auto first = save_plan_to_file(dir.path(), "plan.md", "# Plan A");
  ASSERT_TRUE(first) << first.error().text();
  EXPECT_EQ(*first, dir.path() / "plan-2.md");
  auto second = save_plan_to_file(dir.path(), "plan.md", "# Plan B");
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, dir.path() / "plan-3.md");
  EXPECT_EQ(read(dir.path() / "plan.md"), "mine");
  EXPECT_EQ(read(*second), "# Plan B");
  EXPECT_EQ(plan_saved_message(second), "Plan saved to " + (dir.path() / "plan-3.md").string());

  const auto missing = save_plan_to_file(dir.path() / "no/such", "plan.md", "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(plan_saved_message(missing), "Could not save plan: No such file or directory");
}

}  // namespace
}  // namespace qc::transcript
