// The Source Control page without a window: when the tool check starts, its rows before and after
// a result (from a scripted check, and from the real git and gh), and the rows that follow the
// branch naming and the writing style.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/command_output.h"
#include "ui/settings/settings_fixture.h"
#include "ui/settings/source_control/source_control_page.h"

namespace qc::ui {
namespace {

using testing::OpenSettingsFixture;

TEST(SourceControlCheck, OnlyAGitResultOrARunningCheckKeepsItFromStarting) {
  struct Case {
    bool git, checking, due;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) EXPECT_EQ(source_control_check_due(c.git, c.checking), c.due) << c.git << c.checking;
  // A GitHub CLI result has no say: the page starts the check when only that is held.
  SourceControlPage page;
  page.apply_checks({git::ToolCheck{"Available", "2.39", true}, git::ToolCheck{"x", {}, false}});
  EXPECT_FALSE(source_control_check_due(page.git_check().has_value(), page.checking()));
}

TEST(SourceControlCheck, ToolRowsBeforeAndAfterAResult) {
  const SettingRowData looking = git_install_row(QStringLiteral("Git"), QStringLiteral("icons/git-branch.svg"), std::nullopt);
  EXPECT_EQ(looking.kind, SettingRowData::Kind::Line);
  EXPECT_EQ(looking.label, QStringLiteral("Looking for Git\u2026"));
  EXPECT_TRUE(looking.holds_row) << "as tall as the row that comes";

  const SettingRowData git =
      git_install_row(QStringLiteral("Git"), QStringLiteral("icons/git-branch.svg"), git::ToolCheck{"Available", "2.39.5", true});
  EXPECT_EQ(git.description, "Available");
  EXPECT_EQ(git.leading_icon, "icons/git-branch.svg");
  ASSERT_EQ(git.parts.size(), 2u);
  EXPECT_EQ(git.parts[0].kind, RowPart::Kind::Mono);
  EXPECT_EQ(git.parts[0].text, "2.39.5");
  EXPECT_EQ(git.parts[1].id, "tool-Git");
  EXPECT_TRUE(git.parts[1].checked);

  const SettingRowData gh = git_install_row(QStringLiteral("GitHub"), QStringLiteral("icons/git-pull-request.svg"),
                                            git::ToolCheck{std::string(git::kGhMissing), std::nullopt, false});
  ASSERT_EQ(gh.parts.size(), 1u) << "no version";
  EXPECT_FALSE(gh.parts[0].checked);
}

class SourceControlPageTest : public OpenSettingsFixture {
 protected:
  int runs = 0;
  void customize(SettingsViewServices&) override {
    auto& checks = pool.emplace<SourceControlServices>();
    checks.run_checks = [this] {
      ++runs;
      return std::pair{git::ToolCheck{"Available", "2.39.5", true},
                       git::ToolCheck{std::string(git::kGhNotAuthenticated), "2.23.0", false}};
    };
  }
  SourceControlPage& page() { return *static_cast<SourceControlPage*>(view->page_object("source-control")); }
};

TEST_F(SourceControlPageTest, TheFirstVisitChecksOnceAndTheRescanWaitsForIt) {
  EXPECT_EQ(runs, 0) << "nothing before the page shows";
  view->showPage("source-control");
  EXPECT_TRUE(page().checking());
  EXPECT_TRUE(part(QStringLiteral("rescan-source-control"))->disabled);
  ASSERT_TRUE(find(QStringLiteral("Looking for Git\u2026")));
  ASSERT_TRUE(find(QStringLiteral("Looking for GitHub\u2026")));
  view->render();  // a render during the check starts no other
  view->pressButton(QStringLiteral("source-control"), QStringLiteral("rescan-source-control"));
  jobs.wait_idle();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(page().checking());
  EXPECT_FALSE(part(QStringLiteral("rescan-source-control"))->disabled);
  EXPECT_EQ(find(QStringLiteral("GitHub"))->description, "Not authenticated. Run gh auth login.");
  EXPECT_EQ(part(QStringLiteral("tool-Git"))->checked, true);

  // Closing and opening again, or another page and back, keeps the result.
  view->close();
  view->showPage("appearance");
  view->open();
  view->showPage("source-control");
  jobs.wait_idle();
  EXPECT_EQ(runs, 1);
  view->pressButton(QStringLiteral("source-control"), QStringLiteral("rescan-source-control"));
  jobs.wait_idle();
  EXPECT_EQ(runs, 2);
}

// The text generation rows by branch naming × writing style.
TEST_F(SourceControlPageTest, RowsFollowTheNamingAndTheWritingStyle) {
  view->showPage("source-control");
  jobs.wait_idle();
  struct Case {
    int naming, style;
    const char* second_row;  // none for semantic
    bool note;
    bool style_box;
    const char* style_description;
  } cases[] = {
      {0, 0, "branch-prefix", false, false, "In each project, matches recent change descriptions and change request titles."},
      {1, 1, nullptr, true, false, "Use Conventional Commit prefixes and keep change request text concise."},
      {2, 2, "branch-naming-instructions", false, true,
       "Use your instructions for change descriptions and change requests in every project."},
      {0, 2, "branch-prefix", false, true,
       "Use your instructions for change descriptions and change requests in every project."},
  };
  for (const Case& c : cases) {
    view->chooseOption(QStringLiteral("worktree-branch-naming"), c.naming, QStringLiteral("branch-naming"));
    view->chooseOption(QStringLiteral("source-control-writing-style"), c.style, QStringLiteral("writing-style"));
    const auto& text = rows(2);
    ASSERT_EQ(text.size(), c.second_row ? 4u : 3u) << c.naming;
    EXPECT_EQ(text[0].id, "worktree-branch-naming");
    EXPECT_EQ(!text[0].note.isEmpty(), c.note) << c.naming;
    if (c.second_row) {
      EXPECT_EQ(text[1].id, c.second_row);
    }
    const SettingRowData* style = find(QStringLiteral("source-control-writing-style"));
    EXPECT_EQ(style->description.toStdString(), c.style_description);
    EXPECT_EQ(style->footer.size(), c.style_box ? 1u : 0u);
    if (c.naming == 2) {
      const SettingRowData* box = find(QStringLiteral("branch-naming-instructions"));
      EXPECT_TRUE(box->parts.empty()) << "no control, only the box";
      ASSERT_EQ(box->footer.size(), 1u);
      EXPECT_EQ(box->footer[0].kind, RowPart::Kind::TextArea);
    }
  }
  const Settings s = saved();
  EXPECT_EQ(s.branch_naming, BranchNaming::Static);
  EXPECT_EQ(s.writing_style, WritingStyle::Custom);
}

// "quorline" is the default prefix; any other text, the empty one too, offers a reset.
TEST_F(SourceControlPageTest, TheBranchPrefixResetAndTheTemplatesSwitch) {
  view->showPage("source-control");
  jobs.wait_idle();
  EXPECT_FALSE(find(QStringLiteral("branch-prefix"))->resettable);
  for (const char* prefix : {"", "team/"}) {
    view->commitText(QStringLiteral("branch_prefix"), QString::fromLatin1(prefix));
    EXPECT_EQ(saved().branch_prefix, prefix);
    EXPECT_TRUE(find(QStringLiteral("branch-prefix"))->resettable) << prefix;
  }
  view->resetRow(QStringLiteral("branch-prefix"));
  EXPECT_EQ(saved().branch_prefix, "quorline");

  view->chooseOption(QStringLiteral("source-control-writing-style"), 2, QStringLiteral("writing-style"));
  view->commitText(QStringLiteral("writing_instructions"), QStringLiteral("Short titles.\nNo emoji."));
  EXPECT_EQ(saved().writing_instructions, "Short titles.\nNo emoji.");
  view->resetRow(QStringLiteral("source-control-writing-style"));
  EXPECT_EQ(saved().writing_style, WritingStyle::RepoConventions);

  view->toggleSwitch(QStringLiteral("follow-change-request-templates"), QStringLiteral("follow-pr-templates"));
  EXPECT_FALSE(saved().follow_pr_templates);
  EXPECT_TRUE(find(QStringLiteral("follow-change-request-templates"))->resettable);
}

// The real git and gh from Debian: their rows show what `--version` prints; without gh on PATH
// the GitHub row says how to get it.
class SourceControlRealTools : public OpenSettingsFixture {};

TEST_F(SourceControlRealTools, GitAndGhAsInstalledAndGhOffPath) {
  const std::string git_out = test::command_output("git --version");
  ASSERT_FALSE(git_out.empty()) << "git is installed";
  const std::string gh_out = test::command_output("gh --version");
  view->showPage("source-control");
  jobs.wait_idle();
  const SettingRowData* git_row = find(QStringLiteral("Git"));
  ASSERT_TRUE(git_row);
  EXPECT_EQ(git_row->description, "Available");
  ASSERT_FALSE(git_row->parts.empty());
  EXPECT_TRUE(QString::fromStdString(git_out).contains(git_row->parts[0].text)) << git_out;
  const SettingRowData* gh_row = find(QStringLiteral("GitHub"));
  ASSERT_TRUE(gh_row);
  if (!gh_out.empty()) {
    ASSERT_GE(gh_row->parts.size(), 2u) << "gh is installed: its version shows";
    EXPECT_TRUE(QString::fromStdString(gh_out).contains(gh_row->parts[0].text));
    EXPECT_EQ(gh_row->description, "Not authenticated. Run gh auth login.") << "no account here";
  }

  // A PATH with git alone.
  const std::filesystem::path bin = root.path() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::create_symlink(test::command_output("command -v git").substr(0, test::command_output("command -v git").find('\n')),
                                  bin / "git");
  qc::test::ScopedEnv path{"PATH", bin.c_str()};
  view->pressButton(QStringLiteral("source-control"), QStringLiteral("rescan-source-control"));
  jobs.wait_idle();
  EXPECT_EQ(find(QStringLiteral("Git"))->description, "Available");
  gh_row = find(QStringLiteral("GitHub"));
  EXPECT_EQ(gh_row->description, "Install the GitHub CLI (gh) to check pull requests for auto-settle.");
  ASSERT_EQ(gh_row->parts.size(), 1u);
  EXPECT_FALSE(gh_row->parts[0].checked);
}

}  // namespace
}  // namespace qc::ui
