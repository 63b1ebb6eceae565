// The environment strip's labels, the branch picker over a real repository, and switching to a
// branch of a remote other than origin.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "ui/metal/qml_scene.h"

#include "git/git_sandbox.h"
#include "git/ref_switch.h"
#include "ui/chat/view/branch_picker.h"
#include "ui/chat/view/strip_labels.h"
#include "ui/chat/view/strip_rows.h"
#include "ui/chat/view/strip_style.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::chat {
namespace {

TEST(StripLabels, ControlsAndTheirLabels) {
  StripFacts f;
  f.is_repository = true;
  f.project_branch = "main";
  auto l = strip_labels(f);
  EXPECT_FALSE(l.environment.shown);  // no linked machines
  EXPECT_EQ(l.workspace.label, "Current checkout");
  EXPECT_TRUE(l.workspace.interactive);
  EXPECT_EQ(l.branch.label, "main");

  struct Case {
    std::optional<std::string> base;
    bool from_origin;
    const char* label;
  } plans[] = {{std::string("origin/dev"), true, "From origin/dev"},
               {std::string("dev"), true, "From origin/dev"},
               {std::string("dev"), false, "From dev"},
               {std::nullopt, false, "From main"}};
  for (const auto& c : plans) {
    StripFacts p = f;
    p.plan_pending = true;
    p.plan_base = c.base;
    p.from_origin = c.from_origin;
    EXPECT_EQ(strip_labels(p).branch.label, c.label);
    EXPECT_EQ(strip_labels(p).workspace.label, "New worktree");
  }
  StripFacts none = f;
  none.plan_pending = true;
  none.project_branch.reset();
  EXPECT_EQ(strip_labels(none).branch.label, "Select ref");

  // After the first message: labels, not controls (the branch stays a control).
  StripFacts sent = f;
  sent.has_items = true;
  sent.has_worktree = true;
  sent.worktree_branch = "feat/x";
  l = strip_labels(sent);
  EXPECT_FALSE(l.workspace.interactive);
  EXPECT_EQ(l.workspace.label, "Worktree");
  EXPECT_EQ(l.branch.label, "feat/x");
  EXPECT_TRUE(l.branch.interactive);

  // The scratch folder has no workspace control; a linked machine shows "This device".
  StripFacts scratch = f;
  scratch.is_scratch = true;
  scratch.any_environment = true;
  l = strip_labels(scratch);
  EXPECT_FALSE(l.workspace.shown);
  EXPECT_TRUE(l.branch.shown);
  EXPECT_EQ(l.environment.label, "This device");

  StripFacts pr = f;
  pr.pr_number = 42;
  pr.pr_state = "MERGED";
  EXPECT_EQ(strip_labels(pr).pr_tooltip, "PR #42 - Merged");
  pr.pr_state = "open";  // compared exactly
  EXPECT_EQ(strip_labels(pr).pr_tooltip, "PR #42 - Draft");
  EXPECT_EQ(strip_labels(pr).pr_color, &metal::Palette::text_muted);
}

TEST(StripLabels, PullRequestStateColours) {
  // Merged is the violet #8986fa (dark) / #736aec (light): the palette's indigo.
  const struct {
    const char* state;
    const char* dark;
    const char* light;
  } cases[] = {{"OPEN", "#5fcb93ff", "#2b7a52ff"},
               {"MERGED", "#8986faff", "#736aecff"},
               {"CLOSED", "#ff7a66ff", "#d8453bff"},
               {"DRAFT", "#939397ff", "#6c6c6fff"}};
  StripFacts f;
  f.pr_number = 7;
  for (const auto& c : cases) {
    f.pr_state = c.state;
    const auto role = strip_labels(f).pr_color;
    ASSERT_NE(role, nullptr) << c.state;
    EXPECT_EQ(metal::hex_rgba(metal::graphite().*role), c.dark) << c.state;
    EXPECT_EQ(metal::hex_rgba(metal::bone().*role), c.light) << c.state;
  }
}

TEST(StripView, TooltipsOnlyWhereNothingOpensAndTheColoursOfThePalette) {
  StripFacts f;
  f.is_repository = true;
  f.environment = "build box";
  f.has_items = true;  // a started thread: the controls only say where it runs
  f.pr_number = 3;
  f.pr_state = "OPEN";
  const StripView started = strip_view(true, strip_labels(f), metal::bone());
  EXPECT_FALSE(started.environment.interactive);
  EXPECT_EQ(started.environment.tooltip, "build box");
  EXPECT_EQ(started.workspace.tooltip, "Local checkout");
  EXPECT_EQ(started.branch.tooltip, "");
  EXPECT_EQ(started.pr_color, metal::to_qcolor(metal::bone().success_text));
  EXPECT_EQ(started.background, metal::to_qcolor(strip_colors(metal::bone()).background));
  f.has_items = false;
  const StripView fresh = strip_view(true, strip_labels(f), metal::graphite());
  EXPECT_TRUE(fresh.environment.interactive);
  EXPECT_EQ(fresh.environment.tooltip, "");
  EXPECT_EQ(fresh.workspace.tooltip, "Current checkout");
  EXPECT_EQ(fresh.border, metal::to_qcolor(strip_colors(metal::graphite()).border));
}

class BranchPickerGit : public git::test::GitSandbox {};

TEST(StripColors, ThreeQuartersTowardsTheUpperPanelAndAFaintBorder) {
  // The dark palette's panels are #252527 (below) and #2c2c2f (above).
  const StripColors dark = strip_colors(metal::graphite());
  EXPECT_EQ(metal::hex_rgba(dark.background), "#2a2a2dff");
  EXPECT_FLOAT_EQ(dark.border.a, 0.14f);
  EXPECT_EQ(metal::hex_rgba(metal::with_alpha(dark.border, 1)), "#f2f2f0ff");
  EXPECT_EQ(metal::hex_rgba(dark.text), "#939397ff");
  EXPECT_FLOAT_EQ(strip_colors(metal::bone()).border.a, 0.16f);
}

TEST_F(BranchPickerGit, ListsARealRepositorysRefs) {
  const std::string repo = make_repo("repo");
  add_origin(repo, "origin.git");
  git(repo, {"branch", "fix-login-page"});
  git(repo, {"branch", "other"});
  git(repo, {"worktree", "add", "-q", path("wt"), "other"});
  // An upstream remote with main and feature.
  const std::string up = path("upstream.git");
  git(root().string(), {"init", "-q", "--bare", up});
  git(repo, {"remote", "add", "upstream", up});
  git(repo, {"push", "-q", "upstream", "main", "fix-login-page:feature"});
  git(repo, {"fetch", "-q", "upstream"});
  git(repo, {"switch", "-q", "fix-login-page"});

  const auto refs = list_refs(repo);
  std::vector<std::string> names;
  for (const auto& r : refs) names.push_back(r.name);
  // Current first, then the default; origin/main folds into main; upstream's refs stay.
  ASSERT_GE(refs.size(), 5u);
  EXPECT_EQ(refs[0].name, "fix-login-page");
  EXPECT_STREQ(ref_marker(refs[0]), "current");
  EXPECT_EQ(refs[1].name, "main");
  EXPECT_STREQ(ref_marker(refs[1]), "default");
  EXPECT_EQ(std::count(names.begin(), names.end(), "origin/main"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "upstream/main"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "upstream/feature"), 1);
  const auto other = std::find_if(refs.begin(), refs.end(), [](const BranchRef& r) { return r.name == "other"; });
  ASSERT_NE(other, refs.end());
  EXPECT_STREQ(ref_marker(*other), "worktree");
  EXPECT_TRUE(std::find(refs.begin(), refs.end(), refs.back()) != refs.end());
  EXPECT_TRUE(refs.back().is_remote);  // local before remote

  BranchPicker picker;
  picker.open(repo, false, false, false);
  EXPECT_FALSE(picker.loading());
  EXPECT_EQ(picker.refs(), refs);
  picker.set_search_text("Fix Login");
  ASSERT_EQ(picker.visible_refs().size(), 1u);  // through the dashed form
  picker.set_search_text("Fix-Login-Page");
  EXPECT_FALSE(picker.create_candidate());  // the slug names an existing ref
  picker.set_search_text("brand new");
  EXPECT_EQ(picker.create_candidate(), "brand-new");
  EXPECT_EQ(picker.create_label(), "Create new ref \"brand-new\"");
  std::vector<std::string> created;
  QObject::connect(&picker, &BranchPicker::createRequested, [&](const QString& n) { created.push_back(n.toStdString()); });
  EXPECT_TRUE(picker.keyPress(Qt::Key_Return));
  EXPECT_EQ(created, std::vector<std::string>{"brand-new"});
  picker.set_search_text("");
  // Every change of the search moves the highlight back to the first row.
  ASSERT_TRUE(picker.keyPress(Qt::Key_Down));
  ASSERT_TRUE(picker.keyPress(Qt::Key_Down));
  EXPECT_EQ(picker.highlighted(), 2);
  picker.set_search_text("m");
  EXPECT_EQ(picker.highlighted(), 0);
  picker.keyPress(Qt::Key_Down);
  picker.set_search_text("ma");
  EXPECT_EQ(picker.highlighted(), 0);
  picker.set_search_text("");
  EXPECT_EQ(picker.footer().toStdString(), "Showing " + std::to_string(refs.size()) + " of " +
                                               std::to_string(refs.size()) + " refs");
  // A worktree plan: no create row; a thread of another device: nothing listed.
  picker.open(repo, true, true, false);
  picker.set_search_text("zzz");
  EXPECT_FALSE(picker.create_candidate());
  picker.open(repo, false, false, true);
  EXPECT_TRUE(picker.refs().empty());
  EXPECT_EQ(picker.empty_text().toStdString(), "Branches of threads on another device are picked there.");
}

TEST_F(BranchPickerGit, ABranchOfAnotherRemoteSwitchesToATrackingBranch) {
  const std::string repo = make_repo("repo");
  add_origin(repo, "origin.git");
  const std::string up = path("upstream.git");
  git(root().string(), {"init", "-q", "--bare", up});
  git(repo, {"remote", "add", "upstream", up});
  git(repo, {"push", "-q", "upstream", "main:feature"});
  git(repo, {"fetch", "-q", "upstream"});

  auto result = git::switch_ref_job(repo, "upstream/feature", false, std::nullopt);
  ASSERT_TRUE(result.outcome) << result.outcome.error().text();
  EXPECT_EQ(git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}), "feature\n");
  EXPECT_EQ(git(repo, {"rev-parse", "--abbrev-ref", "feature@{upstream}"}), "upstream/feature\n");
  // Again, with the local branch there: it is switched to, not made twice.
  git(repo, {"switch", "-q", "main"});
  result = git::switch_ref_job(repo, "upstream/feature", false, std::nullopt);
  ASSERT_TRUE(result.outcome) << result.outcome.error().text();
  EXPECT_EQ(git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}), "feature\n");
  // origin's refs keep their way; an option-like ref is refused.
  EXPECT_FALSE(git::switch_ref_job(repo, "-upstream/feature", false, std::nullopt).outcome);
}

}  // namespace
}  // namespace qc::chat

namespace qc::chat {
namespace {

const QByteArray kBranchScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.ChatView

Window {
    width: 360; height: 400
    color: ActivePalette.window_bg
    BranchPopover { objectName: "branch-view"; x: 20; y: 16 }
}
)QML";

TEST_F(BranchPickerGit, ThePopoverListsTheRefsAndAClickPicksOne) {
  const std::string repo = make_repo("repo");
  add_origin(repo, "origin.git");
  git(repo, {"branch", "feature/search"});
  metal::ThemeState theme;
  metal::testing::QmlScene scene(kBranchScene, QUrl(QStringLiteral("qrc:/test/Branch.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  BranchPicker picker;
  scene.item("branch-view")->setProperty("picker", QVariant::fromValue(static_cast<QObject*>(&picker)));
  picker.open(repo, false, false, false);
  (void)QQuickTest::qWaitForPolish(scene.window());
  ASSERT_NE(scene.item("branch-ref-0"), nullptr);
  ASSERT_NE(scene.item("branch-ref-1"), nullptr);
  EXPECT_EQ(scene.item("branch-footer")->property("text").toString(), "Showing 2 of 2 refs");
  std::vector<std::string> picked;
  QObject::connect(&picker, &BranchPicker::picked, [&](const BranchRef& r) { picked.push_back(r.name); });
  ASSERT_TRUE(scene.click("branch-ref-1"));
  EXPECT_EQ(picked, std::vector<std::string>{"feature/search"});
  const QString out = QStringLiteral(QC_CHAT_VIEW_SHOTS);
  QDir().mkpath(out);
  scene.grab().save(out + "/branch-popover.png");
}

}  // namespace
}  // namespace qc::chat

#include "ui/chat/view/panel_rows.h"
#include "ui/chat/view/setup_panel.h"
#include "ui/chat/view/usage_popover.h"

namespace qc::chat {
namespace {

TEST(SetupPanel, StepColoursByState) {
  const metal::Palette& p = metal::graphite();
  const struct {
    git::SetupState state;
    metal::Hsla color;
  } cases[] = {{git::SetupState::Pending, metal::with_alpha(p.text_muted, 0.4f)},
               {git::SetupState::Running, p.text_secondary},
               {git::SetupState::Done, p.text_muted},
               {git::SetupState::Failed, p.danger_text},
               {git::SetupState::Skipped, p.text_muted}};
  for (const auto& c : cases)
    EXPECT_EQ(setup_step_color(p, c.state), c.color) << static_cast<int>(c.state);
}

TEST(SetupPanel, TheViewShowsDetailsOnlyWhileOpenAndALightForTheRunningStep) {
  SetupPanel panel;
  panel.title = "Worktree setup failed";
  panel.failed_colour = true;
  panel.steps = {{"Fetch base branch", git::SetupState::Done, "icons/check.svg", "3s"},
                 {"Check out files", git::SetupState::Running, "", std::nullopt}};
  panel.details = {{"Base", "main"}};
  const metal::Palette& p = metal::bone();
  SetupPanelView v = setup_panel_view(panel, p, false);
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.title_color, metal::to_qcolor(p.danger_text));
  ASSERT_EQ(v.steps.size(), 2);
  EXPECT_FALSE(v.steps[0].running);
  EXPECT_TRUE(v.steps[1].running);
  EXPECT_EQ(v.steps[1].kind, 1);
  EXPECT_EQ(v.steps[1].color, metal::to_qcolor(p.text_secondary));
  EXPECT_TRUE(v.details.isEmpty());
  v = setup_panel_view(panel, p, true);
  ASSERT_EQ(v.details.size(), 1);
  EXPECT_EQ(v.details[0].value, "main");
}

TEST(UsagePopover, BarColoursBySeverity) {
  const metal::Palette& p = metal::graphite();
  EXPECT_EQ(usage_severity_color(p, "critical"), p.danger_text);
  EXPECT_EQ(usage_severity_color(p, "warning"), p.warning_text);
  EXPECT_EQ(usage_severity_color(p, "normal"), p.text_muted) << "the bar's normal windows are grey";
  EXPECT_EQ(usage_severity_color(p, "odd"), p.text_muted);
}

TEST(SetupPanel, TitlesStepsAndTimes) {
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  git::WorktreeSetup s;
  s.started = t0;
  s.base = "main";
  s.branch = "feat/x";
  s.path = "/home/me/wt/x";
  s.steps[0].state = git::SetupState::Done;
  s.steps[0].started = t0;
  s.steps[0].finished = t0 + std::chrono::seconds(3);
  s.steps[1].state = git::SetupState::Running;
  s.steps[1].started = t0 + std::chrono::seconds(3);
  s.steps[2].state = git::SetupState::Skipped;
  auto p = setup_panel(s, true, t0 + std::chrono::seconds(65), "/home/me");
  EXPECT_EQ(p.title, "Setting up worktree…");
  EXPECT_EQ(p.elapsed, "1m 5s");
  EXPECT_EQ(p.steps[0].time, "3s");
  EXPECT_EQ(p.steps[1].time, "1m 2s");  // still running: grows with the clock
  EXPECT_TRUE(p.steps[1].icon.empty());
  EXPECT_EQ(p.steps[2].time, "skipped");
  EXPECT_FALSE(p.steps[3].time);
  EXPECT_EQ(p.details.back(), (std::pair<std::string, std::string>{"Path", "~/wt/x"}));

  s.error = "fetch failed";
  p = setup_panel(s, false, t0, "/home/me");
  EXPECT_EQ(p.title, "Worktree setup failed");
  EXPECT_TRUE(p.failed_colour);
  EXPECT_EQ(p.error, "fetch failed");
  s.choice = git::SetupChoice::Cancel;
  EXPECT_EQ(setup_panel(s, false, t0, "").title, "Worktree setup cancelled");
  s.error.reset();
  s.choice = git::SetupChoice::Proceed;
  EXPECT_EQ(setup_panel(s, false, t0, "").title, "Worktree ready");
}

}  // namespace
}  // namespace qc::chat

#include "ui/chat/view/mention_index.h"

namespace qc::chat {
namespace {

TEST_F(BranchPickerGit, MentionFilesOfARepositoryAndOfAPlainFolder) {
  const std::string repo = make_repo("repo");
  write("repo/.gitignore", "build/\n");
  write("repo/src/main.cpp", "x");
  write("repo/src/new.cpp", "untracked");
  write("repo/build/out.o", "ignored");
  git(repo, {"add", ".gitignore", "src/main.cpp"});
  git(repo, {"commit", "-q", "-m", "src"});
  auto files = list_folder_files(repo);
  EXPECT_EQ(files, (std::vector<std::string>{"src/", ".gitignore", "README", "src/main.cpp", "src/new.cpp"}));

  write("plain/a/b.txt", "x");
  write("plain/node_modules/m.js", "x");
  write("plain/target/t.o", "x");
  write("plain/.git/config", "x");
  write("plain/top.md", "x");
  files = list_folder_files(path("plain"));
  EXPECT_EQ(files, (std::vector<std::string>{"a/", "a/b.txt", "top.md"}));
}

}  // namespace
}  // namespace qc::chat
