// The git quick actions in the program's window over a real repository with a bare origin,
// driven by element id: the project panel's action row and dropdown, the commit dialog with a
// file left out, and the default-branch question moving the push to a feature branch.
// Screenshots in both themes go to the build folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <future>
#include <QTest>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlProperty>

#include "git/runner.h"
#include "main/window/program_window.h"
#include "text/white_space.h"
#include "ui/metal/theme.h"
#include "ui/project_panel/project_panel.h"
#include "ui/workspace/git_actions/commit_dialog.h"
#include "ui/workspace/git_actions/git_action_row.h"
#include "ui/workspace/menu_list_model.h"
#include "workspace/origin_repo.h"
#include "workspace/workspace_git_actions.h"

namespace qc::ui {
namespace {

TEST(CommitDialogRules, IncludedFilesTotalsAndCount) {
  const std::vector<FileChange> files = {{"a", 3, 1}, {"b.png", std::nullopt, std::nullopt}, {"c", 2, 5}};
  struct Case {
    std::vector<bool> included;
    std::vector<std::string> paths;
    std::pair<std::uint64_t, std::uint64_t> totals;
    std::string count;
  };
  const Case cases[] = {
      {{true, true, true}, {"a", "b.png", "c"}, {5, 6}, ""},
      {{true, false, true}, {"a", "c"}, {5, 6}, "(2 of 3)"},
      {{false, true, false}, {"b.png"}, {0, 0}, "(1 of 3)"},
      {{false, false, false}, {}, {0, 0}, "(0 of 3)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    for (const auto& f : included_files(files, c.included)) paths.push_back(f.path);
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(included_totals(files, c.included), c.totals);
    const auto n = static_cast<std::size_t>(std::count(c.included.begin(), c.included.end(), true));
    EXPECT_EQ(included_count_text(n, files.size()), c.count);
  }
  EXPECT_EQ(included_count_text(0, 0), "");  // no files: nothing to count

  // The dropdown as the menu shows it: labels, icons, what is enabled and the note.
  git::RepoStatus detached;
  detached.files = files;
  detached.has_origin = true;
  const Menu menu = git_action_options_menu(detached, false);
  ASSERT_EQ(menu.entries.size(), 5u);
  EXPECT_EQ(menu.entries[0].label, "Commit");
  EXPECT_EQ(menu.entries[0].icon, "git-commit-horizontal");
  EXPECT_TRUE(menu.entries[0].enabled);
  EXPECT_EQ(menu.entries[1].label, "Push");
  EXPECT_FALSE(menu.entries[1].enabled);
  EXPECT_EQ(menu.entries[2].icon, "git-pull-request");
  EXPECT_EQ(menu.entries[3].kind, MenuEntry::Kind::Separator);
  EXPECT_EQ(menu.entries[4].label, "Detached HEAD: create and check out a branch to enable push and pull request actions.");
  EXPECT_FALSE(menu.entries[4].enabled);
}

class GitActionsWindow : public test::OriginRepoFixture {
 protected:
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;
  std::vector<std::string> prompts;
  std::shared_future<void> model_gate;

  void SetUp() override {
    make_origin_repo();
    WorkspaceServices s = services();
    s.git_text_model = [this](const std::string&, const std::string& prompt) -> std::optional<std::string> {
      prompts.push_back(prompt);
      if (model_gate.valid()) model_gate.wait();
      return std::string("{\"subject\":\"Write a\"}");
    };
    ws = std::make_unique<Workspace>(repo, std::move(s));
    ws->start();
    jobs.wait_idle();
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, test::ProgramWindowOptions{}, 1280, 820);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    settle();
  }
  void TearDown() override {
    window.reset();
    ws.reset();
    jobs.wait_idle();
  }

  void settle() { window->scene().settle(); }
  void refresh() {
    ws->git_actions().refresh_branch_status();
    jobs.wait_idle();
    settle();
  }
  QQuickItem* item(const char* name) { return window->scene().item(QString::fromLatin1(name)); }
  bool shown(const char* name) { return window->scene().shown(QString::fromLatin1(name)); }
  bool click(const char* name) { return window->scene().click(QString::fromLatin1(name)); }
  QString text_of(const char* name) { return item(name) ? item(name)->property("text").toString() : QString(); }
  // An element's box in the window.
  QRectF box(const char* name) {
    QQuickItem* i = item(name);
    return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
  }
  GitActionRow* row() { return qobject_cast<GitActionRow*>(window->panel<ProjectPanel>("project-panel")->git_actions()); }

  void set_theme(bool dark) {
    auto& theme = metal::theme_of(qmlEngine(window->scene().window()));
    themes::ThemeSettings settings;
    settings.theme_mode = dark ? "dark" : "light";
    (dark ? settings.dark_theme : settings.light_theme) = dark ? "graphite" : "bone";
    theme.set_settings(settings);
    theme.apply(dark);
    settle();
  }
  void shoot_both(const std::string& name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    for (bool dark : {true, false}) {
      set_theme(dark);
      const QImage img = window->scene().grab();
      ASSERT_FALSE(img.isNull());
      ASSERT_TRUE(img.save(out + "/" + QString::fromStdString(name) + (dark ? "-dark" : "-light") + ".png"));
    }
  }
};

TEST_F(GitActionsWindow, CommitFromTheDialogWithOneFileLeftOut) {
  ASSERT_TRUE(shown("git-action-row"));
  EXPECT_EQ(row()->form(), "inert");  // no status yet
  test::write_text(std::filesystem::path(repo) / "a.txt", "a\n");
  test::write_text(std::filesystem::path(repo) / "b.txt", "b\nb\n");
  refresh();
  ASSERT_EQ(row()->form(), "quick");
  EXPECT_EQ(text_of("git-quick-label"), "Commit & push");

  // The dropdown: Commit enabled, Push and Create PR not (there are changes).
  ASSERT_TRUE(click("git-action-options"));
  MenuListModel* menu = window->frame().header_menu_model();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->menu().entries.size(), 3u);
  EXPECT_EQ(menu->menu().entries[0].label, "Commit");
  EXPECT_TRUE(menu->menu().entries[0].enabled);
  EXPECT_FALSE(menu->menu().entries[1].enabled);
  ASSERT_TRUE(click("menu-item-0"));

  ASSERT_TRUE(shown("frame-dialog"));
  EXPECT_EQ(text_of("frame-dialog-title"), "Commit changes");
  EXPECT_EQ(text_of("commit-branch"), "main");
  EXPECT_TRUE(shown("commit-default-branch"));
  // The branch row's three parts side by side, in order, inside the summary.
  const char* branch_row[] = {"commit-branch-label", "commit-branch", "commit-default-branch"};
  for (std::size_t i = 0; i < std::size(branch_row); ++i) {
    const QRectF part = box(branch_row[i]);
    EXPECT_FALSE(part.isEmpty()) << branch_row[i];
    EXPECT_TRUE(box("commit-summary").contains(part)) << branch_row[i];
    if (i > 0) {
      EXPECT_LE(box(branch_row[i - 1]).right(), part.left()) << branch_row[i];
    }
  }
  EXPECT_FALSE(shown("commit-all"));
  EXPECT_FALSE(shown("commit-file:0"));
  // Under the dialog's backdrop the window takes no hover: the row under the pointer stays as it is.
  {
    QObject* hover = nullptr;
    for (QObject* o : item("git-action-row")->findChildren<QObject*>())
      if (o->inherits("QQuickHoverHandler")) hover = o;
    ASSERT_TRUE(hover && hover->inherits("QQuickHoverHandler"));
    const QRectF under = box("git-action-row");
    ASSERT_FALSE(box("frame-dialog").intersects(under));
    QTest::mouseMove(window->scene().window(), under.center().toPoint() + QPoint(-2, 0));
    QTest::mouseMove(window->scene().window(), under.center().toPoint());
    settle();
    EXPECT_FALSE(hover->property("hovered").toBool());
  }
  // The files row's button keeps to the summary's padding, as the branch row's end does.
  for (const char* end : {"commit-edit-files", "commit-default-branch"})
    EXPECT_LE(box(end).right(), box("commit-summary").right() - 12 + 0.5) << end;
  shoot_both("commit-dialog");

  ASSERT_TRUE(click("commit-edit-files"));
  EXPECT_EQ(item("commit-edit-files")->property("label").toString(), "Done");
  EXPECT_TRUE(shown("commit-all"));
  ASSERT_TRUE(click("commit-file:0"));  // a.txt comes first in git's order
  EXPECT_EQ(text_of("commit-count"), "(1 of 2)");
  EXPECT_LE(box("commit-edit-files").right(), box("commit-summary").right() - 12 + 0.5);
  EXPECT_LE(box("commit-all").right(), box("commit-edit-files").left());
  shoot_both("commit-dialog-excluded");

  // "commit-all" includes every file while one is out, and leaves every file out after that:
  // both commit buttons are then disabled, "Cancel" is not.
  ASSERT_TRUE(click("commit-all"));
  EXPECT_EQ(text_of("commit-count"), "");
  ASSERT_TRUE(click("commit-all"));
  EXPECT_EQ(text_of("commit-count"), "(0 of 2)");
  EXPECT_TRUE(item("commit-confirm")->property("disabled").toBool());
  EXPECT_TRUE(item("commit-new-branch")->property("disabled").toBool());
  EXPECT_FALSE(item("commit-cancel")->property("disabled").toBool());
  ASSERT_TRUE(click("commit-all"));
  ASSERT_TRUE(click("commit-file:0"));

  std::promise<void> release;
  model_gate = release.get_future().share();
  ASSERT_TRUE(click("commit-confirm"));
  EXPECT_FALSE(shown("frame-dialog"));
  ASSERT_TRUE(ws->git_actions().git_busy());
  EXPECT_EQ(ws->git_actions().git_busy()->first, "Generating commit message...");
  settle();
  EXPECT_TRUE(shown("git-running"));
  EXPECT_EQ(text_of("git-busy-text"), "Generating commit message...");
  shoot_both("git-action-running");
  release.set_value();
  jobs.wait_idle();
  settle();
  EXPECT_FALSE(ws->git_actions().git_busy());
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "Write a");
  EXPECT_EQ(git(repo, {"show", "--name-only", "--format=", "HEAD"}), "b.txt");
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "?? a.txt");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].find("a.txt"), std::string::npos);
}

// After a commit that left a new file out, Push and Create PR stay disabled (the rule wants no
// changed file, untracked ones included): each says why, and screen readers hear it disabled.
TEST_F(GitActionsWindow, AnEntryBlockedByAnUntrackedFileSaysWhy) {
  git(repo, {"switch", "-q", "-c", "feature/b"});
  test::write_text(std::filesystem::path(repo) / "a.txt", "a\n");
  test::write_text(std::filesystem::path(repo) / "b.txt", "b\n");
  git(repo, {"add", "b.txt"});
  git(repo, {"commit", "-q", "-m", "b"});
  refresh();
  ASSERT_TRUE(click("git-action-options"));
  MenuListModel* menu = window->frame().header_menu_model();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->menu().entries.size(), 3u);
  const QString why = "1 file is not committed yet (untracked files count too). Commit it first.";
  for (int i : {1, 2}) {
    EXPECT_FALSE(menu->menu().entries[std::size_t(i)].enabled);
    EXPECT_EQ(menu->data(menu->index(i), MenuListModel::TooltipRole).toString(), why) << i;
  }
  EXPECT_EQ(menu->data(menu->index(0), MenuListModel::TooltipRole).toString(), "") << "Commit can run";

  QQuickItem* push = item("menu-item-1");
  ASSERT_TRUE(push);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(push);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->role(), QAccessible::MenuItem);
  EXPECT_EQ(a->text(QAccessible::Name), "Push");
  EXPECT_EQ(a->text(QAccessible::Description), why);
  EXPECT_TRUE(a->state().disabled);
  ASSERT_TRUE(a->actionInterface());
  EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty()) << "nothing to press";
  ASSERT_TRUE(a->parent());
  EXPECT_GE(a->parent()->indexOfChild(a), 0) << "in the tree under the menu";
  QAccessibleInterface* commit = QAccessible::queryAccessibleInterface(item("menu-item-0"));
  ASSERT_TRUE(commit);
  EXPECT_FALSE(commit->state().disabled);
  EXPECT_EQ(commit->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // The pointer over it brings the reason up as its tooltip.
  QTest::mouseMove(window->scene().window(), push->mapToScene(QPointF(push->width() / 2, push->height() / 2)).toPoint());
  const auto tip = [push](const char* p) { return QQmlProperty::read(push, QString("ToolTip.") + p, qmlContext(push)); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return tip("visible").toBool(); }, 30'000));
  EXPECT_EQ(tip("text").toString(), why);
  shoot_both("git-options-blocked");

  // A click on it runs nothing and leaves the menu open.
  ASSERT_TRUE(click("menu-item-1"));
  EXPECT_FALSE(ws->git_actions().git_busy());
  EXPECT_FALSE(shown("frame-dialog"));
  EXPECT_TRUE(shown("menu-item-1"));
  // Commit, the one that can run, is announced as usable and opens its dialog.
  commit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  settle();
  EXPECT_TRUE(shown("frame-dialog"));
}

TEST_F(GitActionsWindow, OnTheDefaultBranchThePushMovesToAFeatureBranch) {
  git(repo, {"commit", "-q", "--allow-empty", "-m", "local"});
  refresh();
  ASSERT_EQ(text_of("git-quick-label"), "Push");
  ASSERT_TRUE(click("git-quick-action"));
  ASSERT_TRUE(shown("frame-dialog"));
  EXPECT_EQ(text_of("frame-dialog-title"), "Push to default ref?");
  EXPECT_EQ(text_of("default-ref-body"),
            "This action will push local commits on \"main\". You can continue on this ref or create a feature ref "
            "and run the same action there.");
  EXPECT_EQ(item("default-continue")->property("label").toString(), "Push to main");
  shoot_both("default-ref-dialog");
  // Escape dismisses it, Abort too; neither runs anything.
  window->scene().key(Qt::Key_Escape);
  EXPECT_FALSE(shown("frame-dialog"));
  ASSERT_TRUE(click("git-quick-action"));
  ASSERT_TRUE(shown("frame-dialog"));
  ASSERT_TRUE(click("default-abort"));
  EXPECT_FALSE(shown("frame-dialog"));
  EXPECT_FALSE(ws->git_actions().git_busy());

  ASSERT_TRUE(click("git-quick-action"));
  ASSERT_TRUE(click("default-feature"));
  jobs.wait_idle();
  EXPECT_EQ(git(repo, {"branch", "--show-current"}), "feature/update");
  EXPECT_EQ(git(origin, {"rev-parse", "refs/heads/feature/update"}), git(repo, {"rev-parse", "HEAD"}));
  EXPECT_NE(git(origin, {"rev-parse", "refs/heads/main"}), git(repo, {"rev-parse", "HEAD"}));

  // Now up to date: the blocked button tells why in a toast and runs nothing.
  refresh();
  EXPECT_EQ(text_of("git-quick-label"), "Create PR");
  git(repo, {"switch", "-q", "main"});
  git(repo, {"reset", "-q", "--hard", "origin/main"});
  refresh();
  EXPECT_EQ(text_of("git-quick-label"), "Commit");
  EXPECT_EQ(row()->tooltip(), "Branch is up to date. No action needed.");
  shoot_both("git-action-row");
}

}  // namespace
}  // namespace qc::ui
