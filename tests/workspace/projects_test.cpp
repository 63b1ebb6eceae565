// Adding projects through real git, and ref switches, as the workspace applies them.
#include "workspace_fixture.h"

#include "git/runner.h"

using namespace qc;
using namespace qc::test;

namespace {

class Projects : public WorkspaceFixture {
 protected:
  std::filesystem::path home = root.path() / "home";
  ScopedEnv home_env{"HOME", home.c_str()};
  ScopedEnv global{"GIT_CONFIG_GLOBAL", (root.path() / "home/.gitconfig").c_str()};
  ScopedEnv nosystem{"GIT_CONFIG_NOSYSTEM", "1"};
  std::unique_ptr<Workspace> w;

  void SetUp() override {
    write_text(home / ".gitconfig",
               "[user]\n\tname = Tester\n\temail = tester@example.invalid\n[init]\n\tdefaultBranch = main\n"
               "[protocol \"file\"]\n\tallow = always\n");
    auto s = services();
    s.add_project_parent = [this] { return home; };
    s.home = [this] { return home; };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  void TearDown() override { jobs.wait_idle(); }

  void git(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    auto r = git::run(dir.string(), args);
    ASSERT_TRUE(r) << r.error().text();
  }
  // A repository with one commit on "main".
  void make_repo(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    git(dir, {"init", "-q"});
    write_text(dir / "f", "1\n");
    git(dir, {"add", "f"});
    git(dir, {"commit", "-q", "-m", "one"});
  }
};

TEST_F(Projects, AFolderBecomesAProjectWithANewThreadThatReplacesTheEmptyDraft) {
  std::filesystem::create_directories(home / "code/app");
  Session* draft = w->active();
  ASSERT_NE(draft, nullptr);
  const bool draft_empty = draft->items.empty();
  w->add_project(std::nullopt, {ProjectSource::Folder{"~/code/app"}});
  auto index = w->find_project((home / "code/app").string());
  ASSERT_TRUE(index);
  ASSERT_NE(w->active(), nullptr);
  EXPECT_EQ(w->project_of(w->active()), *index);
  EXPECT_EQ(w->projects()[*index].name, "app");
  if (draft_empty) {
    EXPECT_FALSE(w->project_of(draft));  // the empty draft made way
  }
  EXPECT_TRUE(toasts.empty());
}

TEST_F(Projects, FailuresEndInOneToastEach) {
  w->add_project(std::nullopt, {ProjectSource::Folder{"~/missing"}});
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].title, "Couldn't add the project");
  EXPECT_EQ(toasts[0].message, (home / "missing").string() + " isn't a folder.");
  const std::size_t projects = w->projects().size();
  w->add_project(std::nullopt, {ProjectSource::Url{"ext::sh -c touch% /tmp/pwned"}});
  jobs.wait_idle();
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(toasts[2].kind, "error");
  EXPECT_EQ(toasts[2].title.rfind("Couldn't clone ", 0), 0u) << toasts[2].title;
  EXPECT_EQ(w->projects().size(), projects);
  w->add_project("other-machine", {ProjectSource::Folder{"~"}});  // no such link: nothing happens
  EXPECT_EQ(toasts.size(), 3u);
}

TEST_F(Projects, ANewRepositoryAndACloneOfALocalBareRepository) {
  w->add_project(std::nullopt, {ProjectSource::New{"fresh"}});
  ASSERT_TRUE(w->find_project((home / "fresh").string()));
  EXPECT_TRUE(std::filesystem::exists(home / "fresh/.git"));

  const auto work = root.path() / "work";
  std::filesystem::create_directories(work);
  git(work, {"init", "-q"});
  write_text(work / "README", "hi\n");
  git(work, {"add", "README"});
  git(work, {"commit", "-q", "-m", "first"});
  git(root.path(), {"clone", "-q", "--bare", work.string(), (root.path() / "origin/tool.git").string()});

  w->add_project(std::nullopt, {ProjectSource::Url{(root.path() / "origin/tool.git").string()}});
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().message, "Cloning tool\u2026");
  jobs.wait_idle();
  auto index = w->find_project((home / "tool").string());
  ASSERT_TRUE(index) << (toasts.empty() ? "" : toasts.back().message);
  EXPECT_TRUE(std::filesystem::exists(home / "tool/README"));
  EXPECT_EQ(w->project_of(w->active()), *index);
  jobs.wait_idle();
  ASSERT_TRUE(w->projects()[*index].git);  // its git facts follow in the background
  EXPECT_EQ(w->projects()[*index].git->branch, "main");
}

TEST_F(Projects, ARefSwitchUpdatesTheProjectsFactsAndReportsAFailure) {
  const auto repo = home / "repo";
  make_repo(repo);
  w->add_project(std::nullopt, {ProjectSource::Folder{repo}});
  jobs.wait_idle();
  const std::size_t index = *w->find_project(repo.string());
  w->switch_ref(repo, "feature", true);
  jobs.wait_idle();
  ASSERT_TRUE(w->projects()[index].git);
  EXPECT_EQ(w->projects()[index].git->branch, "feature");
  w->switch_ref(repo, "no-such-branch", false);
  jobs.wait_idle();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().message.rfind("Failed to switch ref. ", 0), 0u) << toasts.back().message;
  EXPECT_EQ(w->projects()[index].git->branch, "feature");
}

TEST_F(Projects, GitFactsAreAnnouncedOnlyWhenTheyTellSomethingNew) {
  // Each announcement rebuilds the sidebar: a folder outside git learns nothing from git.
  const auto plain = home / "plain";
  const auto repo = home / "repo";
  std::filesystem::create_directories(plain);
  make_repo(repo);
  for (const auto& [folder, announced] : {std::pair{plain, 0}, std::pair{repo, 1}}) {
    int announced_now = 0;
    const auto counting = QObject::connect(w.get(), &Workspace::changed, [&] { ++announced_now; });
    w->add_project(std::nullopt, {ProjectSource::Folder{folder}});
    const int made = announced_now;
    jobs.wait_idle();
    const std::size_t index = *w->find_project(folder.string());
    EXPECT_EQ(w->projects()[index].git.has_value(), announced == 1) << folder;
    EXPECT_EQ(announced_now - made, announced) << folder;
    QObject::disconnect(counting);
  }
}

TEST_F(Projects, HeldGitFactsAreAskedForAtTheRelease) {
  // The window holds them while it is made: nothing runs git until then, and nothing is lost.
  const auto repo = home / "held";
  make_repo(repo);
  w->hold_project_git();
  const std::size_t index = w->ensure_project(repo.string());
  jobs.wait_idle();
  EXPECT_FALSE(w->projects()[index].git);
  int announced = 0;
  QObject::connect(w.get(), &Workspace::changed, [&] { ++announced; });
  w->release_project_git();
  jobs.wait_idle();
  ASSERT_TRUE(w->projects()[index].git);
  EXPECT_EQ(w->projects()[index].git->branch, "main");
  EXPECT_EQ(announced, 1);
  w->release_project_git();  // a second release asks for nothing again
  jobs.wait_idle();
  EXPECT_EQ(announced, 1);
}

TEST(SavedProjects, LeaveOutLinkedMachinesAndTheScratchFolder) {
  std::vector<Project> projects(3);
  projects[0].path = "/a";
  projects[0].name = "a";
  projects[0].added = 5;
  projects[1].path = "/remote";
  projects[1].environment = "host";
  projects[2].path = "/tmp/scratch/";
  auto saved = saved_projects(projects, std::filesystem::path("/tmp/scratch"));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (SavedProject{"/a", "a", 5}));
  EXPECT_EQ(saved_projects(projects, std::nullopt).size(), 2u);
}

}  // namespace
