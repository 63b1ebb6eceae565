#include <sys/stat.h>

#include <QtCore/QCoreApplication>

#include <atomic>
#include <filesystem>
#include <thread>

#include "git/add_project.h"
#include "git/git_jobs.h"
#include "git/paths.h"
#include "git/project_facts.h"
#include "git/ref_switch.h"
#include "git_sandbox.h"
#include "text/white_space.h"

namespace qc::git::test {
namespace {

using Projects = GitSandbox;

TEST_F(Projects, FactsCountChangesAndUntrackedText) {
  const auto repo = make_repo("r");
  write("r/f", "1\n2\n3\n");
  write("r/bin", std::string("\0\1", 2));
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "f"});
  git(repo, {"branch", "feature"});
  write("r/f", "1\nTWO\n3\n4\n");          // +2 -1
  write("r/bin", std::string("\0\2", 2));  // "-" counts nothing
  write("r/two", "a\nb");                  // 2 lines without a final line feed
  write("r/empty", "");
  write("r/exact", std::string(1048575, 'a') + "\n");  // exactly 1 MiB: 1 line
  write("r/over", std::string(1048577, '\n'));         // skipped
  write("r/nul", std::string("a\n\0", 3));             // skipped
  auto facts = read_git_info(repo);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->branch, "main");
  EXPECT_EQ(facts->branches, (std::vector<std::string>{"feature", "main"}));
  EXPECT_EQ(facts->added, 2u + 2u + 1u);
  EXPECT_EQ(facts->removed, 1u);

  git(repo, {"checkout", "-q", "--detach"});
  facts = read_git_info(repo);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->branch, text::trim(git(repo, {"rev-parse", "--short", "HEAD"})));

  std::filesystem::create_directories(path("plain"));
  EXPECT_FALSE(read_git_info(path("plain")));
  EXPECT_FALSE(git_repo_identity(path("plain")));
  // Inside the git folder itself: not a work tree, still facts.
  EXPECT_TRUE(read_git_info(repo + "/.git"));
}

TEST_F(Projects, FactsBeforeTheFirstCommit) {
  std::filesystem::create_directories(path("fresh"));
  git(path("fresh"), {"init", "-q", "-b", "trunk"});
  write("fresh/staged", "1\n2\n");
  git(path("fresh"), {"add", "staged"});
  write("fresh/staged", "1\n2\n3\n");
  write("fresh/loose", "x\n");
  auto facts = read_git_info(path("fresh"));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->branch, "trunk");
  EXPECT_EQ(facts->added, 2u + 1u + 1u);
}

TEST_F(Projects, IdentityIsSharedByWorktreesAndFindsLinkedSubfolders) {
  const auto repo = make_repo("r");
  std::filesystem::create_directories(path("r/sub/deep"));
  git(repo, {"worktree", "add", "-q", "-b", "other", path("wt")});
  std::filesystem::create_symlink(path("r/sub"), path("link"));
  auto top = git_repo_identity(repo);
  auto wt = git_repo_identity(path("wt"));
  auto linked = git_repo_identity(path("link/deep"));
  ASSERT_TRUE(top && wt && linked);
  EXPECT_EQ(top->common_dir, wt->common_dir);
  EXPECT_TRUE(top->subdir.empty());
  EXPECT_EQ(linked->subdir, std::filesystem::path("sub/deep"));
  EXPECT_EQ(repository_lane(path("wt")), repository_lane(path("link/deep")));
  EXPECT_NE(repository_lane(path("wt")), repository_lane(root()));
}

TEST(ProjectPaths, ComponentsNotTextPrefixes) {
  EXPECT_TRUE(same_path("/a//b/", "/a/b"));
  EXPECT_FALSE(same_path("/a/b", "/a/bc"));
  EXPECT_FALSE(relative_below("/srv/repo-other/x", "/srv/repo"));
  EXPECT_EQ(relative_below("/srv/repo/x/y", "/srv/repo"), std::filesystem::path("x/y"));
}

TEST(ProjectNames, FromUrlsAndTypedFolders) {
  const std::pair<const char*, std::optional<std::string>> names[] = {
      {"https://host/owner/repo.git/", "repo"},
      {"git@host:owner/repo.git", "repo"},
      {"https://host/x/.git", std::nullopt},
      {"https://host/x/repo.GIT", "repo.GIT"},
      {" /owner/repo/ ", "repo"},
      {"..", std::nullopt},
  };
  for (const auto& [url, name] : names) EXPECT_EQ(repo_name_from_url(url), name) << url;
  EXPECT_EQ(expand_user_path("~/a/../b", "/home/u"), std::filesystem::path("/home/u/b"));
  EXPECT_EQ(expand_user_path("rel", "/home/u"), std::filesystem::path("/home/u/rel"));
  EXPECT_EQ(expand_user_path("~", "/home/u"), std::filesystem::path("/home/u"));
  EXPECT_EQ(validate_project_name(" "), "Type a name for the project.");
  EXPECT_EQ(validate_project_name("a\\b"), "A project name can't contain slashes.");
  EXPECT_EQ(project_source_label(ProjectSource{ProjectSource::Url{"https://h/o/repo.git"}}), "repo");
  EXPECT_EQ(project_source_label(ProjectSource{ProjectSource::Folder{"/x"}}), "the repository");
}

TEST(ProjectNames, TheNameRules) {
  const std::pair<const char*, std::optional<std::string>> names[] = {
      {"   ", "Type a name for the project."},
      {"", "Type a name for the project."},
      {"a/b", "A project name can't contain slashes."},
      {"a\\b", "A project name can't contain slashes."},
      {".", "A project name can't contain slashes."},
      {" .. ", "A project name can't contain slashes."},
      {"my app", std::nullopt},
      {" padded ", std::nullopt},
      {"v1.2", std::nullopt},
  };
  for (const auto& [name, message] : names) EXPECT_EQ(validate_project_name(name), message) << name;
}

using Destinations = GitSandbox;

TEST_F(Destinations, TheOneCheckForNewProjectsAndClones) {
  const auto parent = root() / "made" / "later";
  struct Case {
    ProjectSource source;
    std::string result;  // the destination, or the message
  };
  write("taken/file-there", "x");
  std::filesystem::create_directories(path("taken/dir-there"));
  const Case cases[] = {
      {ProjectSource{ProjectSource::New{" fresh "}}, (parent / "fresh").string()},
      {ProjectSource{ProjectSource::Url{"https://host/o/.git"}}, "That doesn't look like a repository."},
      {ProjectSource{ProjectSource::Url{"host:"}}, "That doesn't look like a repository."},
      {ProjectSource{ProjectSource::Forge{ForgeKind::GitHub, "o/repo"}}, (parent / "repo").string()},
  };
  for (const auto& c : cases) {
    auto d = clone_destination_checked(c.source, parent);
    EXPECT_EQ(d ? d->string() : d.error().text(), c.result);
  }
  EXPECT_TRUE(std::filesystem::is_directory(parent));  // the parent is made with its ancestors
  EXPECT_FALSE(std::filesystem::exists(parent / "fresh"));  // the destination is not
  for (const char* taken : {"file-there", "dir-there"}) {
    auto d = clone_destination_checked(ProjectSource{ProjectSource::New{taken}}, root() / "taken");
    EXPECT_EQ(d.error().text(), (root() / "taken" / taken).string() + " already exists.");
  }
  // A parent that cannot be made names the parent.
  auto blocked = clone_destination_checked(ProjectSource{ProjectSource::New{"x"}}, root() / "taken/file-there/sub");
  ASSERT_FALSE(blocked);
  EXPECT_TRUE(blocked.error().text().starts_with("Couldn't create " + (root() / "taken/file-there/sub").string() + ": "))
      << blocked.error().text();
  auto made = clone_or_init_project(ProjectSource{ProjectSource::New{"y"}}, root() / "taken/file-there/sub", root());
  EXPECT_EQ(made.error().text(), blocked.error().text());
}

TEST(CloneUrls, OnlyTheFormsPeopleType) {
  for (const char* ok : {"https://github.com/o/r.git", "ssh://git@host/o/r", "git@host:o/r.git", "host:o/r",
                         "git://host/r", "file:///srv/r.git", "/srv/r.git", "./r", "../r", "r", "https://[::1]/r"}) {
    EXPECT_TRUE(is_allowed_clone_url(ok)) << ok;
  }
  for (const char* bad :
       {"ext::sh -c touch% /tmp/pwned", "fd::3", "--upload-pack=touch /tmp/x", "-u", "http2::x", "foo::bar",
        "ftp://host/r", "ssh://-oProxyCommand=x/r", "-oProxyCommand=x:r", "https://host/r\nx"}) {
    EXPECT_FALSE(is_allowed_clone_url(bad)) << bad;
  }
}

class AddProjects : public GitSandbox {
 protected:
  // A forge tool in its own folder on PATH: a script that records its arguments.
  void fake_tool(const std::string& name, const std::string& body) {
    write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path("bin/" + name).c_str(), 0755);
  }
  std::string path_with_tools() { return path("bin") + ":" + std::getenv("PATH"); }
};

TEST_F(AddProjects, FolderNewAndLocalClone) {
  std::filesystem::create_directories(path("home/work"));
  const auto home = root() / "home";
  const auto parent = root() / "projects";
  auto folder = clone_or_init_project(ProjectSource{ProjectSource::Folder{"~/work/"}}, parent, home);
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, home / "work");
  auto missing = clone_or_init_project(ProjectSource{ProjectSource::Folder{"nope"}}, parent, home);
  EXPECT_EQ(missing.error().text(), (home / "nope").string() + " isn't a folder.");

  auto created = clone_or_init_project(ProjectSource{ProjectSource::New{" fresh "}}, parent, home);
  ASSERT_TRUE(created) << created.error().text();
  EXPECT_TRUE(std::filesystem::is_directory(*created / ".git"));
  auto again = clone_or_init_project(ProjectSource{ProjectSource::New{"fresh"}}, parent, home);
  EXPECT_EQ(again.error().text(), (parent / "fresh").string() + " already exists.");

  const auto repo = make_repo("src");
  const auto bare = add_origin(repo, "shared.git");
  auto cloned = clone_or_init_project(ProjectSource{ProjectSource::Url{" " + bare + " "}}, parent, home);
  ASSERT_TRUE(cloned) << cloned.error().text();
  EXPECT_EQ(*cloned, parent / "shared");
  EXPECT_TRUE(std::filesystem::exists(*cloned / "README"));
  auto file_url = clone_or_init_project(ProjectSource{ProjectSource::Url{"file://" + bare}}, root() / "p2", home);
  EXPECT_TRUE(file_url) << file_url.error().text();

  auto broken = clone_or_init_project(ProjectSource{ProjectSource::Url{path("nothing-here.git")}}, parent, home);
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().text().find("nothing-here.git"), std::string::npos);
}

TEST_F(AddProjects, InjectionsRunNothing) {
  const auto parent = root() / "projects";
  const std::string marker = path("pwned");
  for (const std::string& url : {"ext::sh -c touch% " + marker, "--upload-pack=touch " + marker + " x/r",
                                 "-c core.sshCommand=touch " + marker + " host:r"}) {
    auto result = clone_or_init_project(ProjectSource{ProjectSource::Url{url}}, parent, root());
    EXPECT_FALSE(result) << url;
  }
  // ssh to a host named like an option never starts ssh with it.
  auto ssh = clone_or_init_project(ProjectSource{ProjectSource::Url{"ssh://-oProxyCommand=touch " + marker + "/r"}},
                                   parent, root());
  EXPECT_FALSE(ssh);
  EXPECT_FALSE(std::filesystem::exists(marker));

  // A ref for a switch that reads as an option is refused, and nothing is written.
  const auto repo = make_repo("r");
  auto sw = switch_ref_job(repo, "--orphan=x", false, std::nullopt);
  EXPECT_FALSE(sw.outcome);
  auto create = switch_ref_job(repo, "-f", true, std::nullopt);
  EXPECT_FALSE(create.outcome);
  EXPECT_EQ(text::trim(git(repo, {"for-each-ref", "--format=%(refname:short)", "refs/heads"})), "main");
}

TEST_F(AddProjects, ForgeClientsGetTheirArgumentsAfterTheSeparator) {
  const auto repo = make_repo("src");
  const auto bare = add_origin(repo, "owner-repo.git");
  // Real Gitea client stand-in: says what it is and clones the bare repository.
  fake_tool("tea",
            "if [ \"$1\" = --help ]; then echo 'tea - command line tool to interact with Gitea'; exit 0; fi\n"
            "printf '%s\\n' \"$@\" > '" +
                path("tea-args") +
                "'\n"
                "exec git clone -q '" +
                bare + "' \"$4\"\n");
  fake_tool("gh", "printf '%s\\n' \"$@\" > '" + path("gh-args") + "'\necho 'gh: not logged in' >&2\nexit 1\n");
  qc::test::ScopedEnv env_path("PATH", path_with_tools().c_str());
  const auto parent = root() / "projects";

  auto tea =
      clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::Forgejo, " /owner/repo/ "}}, parent, root());
  ASSERT_TRUE(tea) << tea.error().text();
  EXPECT_EQ(*tea, parent / "repo");
  EXPECT_EQ(read("tea-args"), "clone\n--\nowner/repo\n" + (parent / "repo").string() + "\n");
  EXPECT_TRUE(std::filesystem::exists(parent / "repo" / "README"));

  auto gh =
      clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::GitHub, "owner/other"}}, parent, root());
  ASSERT_FALSE(gh);
  EXPECT_EQ(gh.error().text(), "gh: not logged in");
  EXPECT_EQ(read("gh-args"), "repo\nclone\n--\nowner/other\n" + (parent / "other").string() + "\n");

  auto azure =
      clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::AzureDevOps, "org/proj"}}, parent, root());
  EXPECT_EQ(azure.error().text(), "Type organization/project/repo.");
  auto dash =
      clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::GitHub, "/-x/--help"}}, parent, root());
  EXPECT_FALSE(dash);
}

TEST_F(AddProjects, AnotherProgramCalledTeaIsNotRunAsTheClient) {
  fake_tool("tea",
            "if [ \"$1\" = --help ]; then echo 'tea: the package runner'; exit 0; fi\ntouch '" + path("ran") + "'\n");
  qc::test::ScopedEnv env_path("PATH", path_with_tools().c_str());
  auto result = clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::Forgejo, "o/r"}},
                                      root() / "projects", root());
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().text().find("isn't the Gitea CLI"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("ran")));

  qc::test::ScopedEnv empty("PATH", empty_folder().c_str());
  auto none =
      clone_or_init_project(ProjectSource{ProjectSource::Forge{ForgeKind::GitLab, "o/r"}}, root() / "projects", root());
  EXPECT_EQ(none.error().text(), "Install the GitLab CLI (glab) and run glab auth login.");
  auto no_git = clone_or_init_project(ProjectSource{ProjectSource::Url{"https://h/o/r"}}, root() / "projects", root());
  EXPECT_EQ(no_git.error().text(), "Git isn't installed.");
  auto bare_folder = clone_or_init_project(ProjectSource{ProjectSource::New{"plain"}}, root() / "projects", root());
  ASSERT_TRUE(bare_folder);
  EXPECT_FALSE(std::filesystem::exists(*bare_folder / ".git"));
}

TEST_F(Projects, RefSwitchesAndTheirFacts) {
  const auto repo = make_repo("r");
  add_origin(repo, "origin.git");
  git(repo, {"switch", "-q", "-c", "feature"});
  git(repo, {"push", "-q", "origin", "feature"});
  git(repo, {"switch", "-q", "main"});
  git(repo, {"branch", "-D", "-q", "feature"});

  auto to_remote = switch_ref_job(repo, "origin/feature", false, std::filesystem::path(repo));
  ASSERT_TRUE(to_remote.outcome) << to_remote.outcome.error().text();
  ASSERT_TRUE(to_remote.facts);
  EXPECT_EQ(to_remote.facts->branch, "feature");

  auto created = switch_ref_job(repo, "fresh", true, std::filesystem::path(repo));
  ASSERT_TRUE(created.outcome);
  EXPECT_EQ(created.facts->branch, "fresh");

  auto failed = switch_ref_job(repo, "fresh", true, std::filesystem::path(repo));
  ASSERT_FALSE(failed.outcome);
  EXPECT_TRUE(switch_ref_failure_text(failed).starts_with("Failed to create and switch ref. fatal: "));
  EXPECT_EQ(failed.facts->branch, "fresh");  // read again all the same
  auto missing = switch_ref_job(repo, "nope", false, std::nullopt);
  EXPECT_TRUE(switch_ref_failure_text(missing).starts_with("Failed to switch ref. "));
}

TEST_F(Projects, JobsOnOneRepositoryNeverOverlap) {
  const auto repo = make_repo("r");
  git(repo, {"worktree", "add", "-q", "-b", "other", path("wt")});
  jobs::Jobs jobs;
  QObject receiver;
  std::atomic<int> running{0}, most{0};
  std::vector<std::string> results;
  for (int i = 0; i < 6; ++i) {
    const std::string folder = i % 2 ? repo : path("wt");
    run_in_repository(
        jobs, folder, &receiver,
        [&, folder] {
          int now = ++running;
          most = std::max(most.load(), now);
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          auto facts = read_git_info(folder);
          --running;
          return facts ? *facts->branch : std::string();
        },
        [&](std::string branch) { results.push_back(branch); });
  }
  jobs.wait_idle();
  EXPECT_EQ(most.load(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"other", "main", "other", "main", "other", "main"}));
}

}  // namespace
}  // namespace qc::git::test

namespace qc::git::test {
namespace {

TEST_F(Projects, RefreshAndStartUpLoadingRunOffTheCallingThread) {
  const auto a = make_repo("a");
  const auto b = make_repo("b");
  std::filesystem::create_directories(path("plain"));
  write("b/new", "1\n");
  auto refresh = git_facts_job({a, path("plain"), b}, std::filesystem::path(b));
  ASSERT_EQ(refresh.facts.size(), 3u);
  EXPECT_TRUE(refresh.facts[0].first);
  EXPECT_FALSE(refresh.facts[1].first);
  EXPECT_EQ(refresh.facts[2].second, b);
  ASSERT_TRUE(refresh.status);
  EXPECT_EQ(refresh.status->files.size(), 1u);
  EXPECT_FALSE(git_facts_job({}, path("plain")).status_folder);

  jobs::Jobs jobs;
  QObject receiver;
  const auto caller = std::this_thread::get_id();
  std::vector<ProjectGitInfo> loaded;
  load_project_git(jobs, {a, path("plain")}, &receiver, [&](ProjectGitInfo info) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    loaded.push_back(std::move(info));
  });
  EXPECT_TRUE(loaded.empty());  // nothing was read on this thread
  jobs.wait_idle();
  ASSERT_EQ(loaded.size(), 2u);
  for (const auto& info : loaded) {
    EXPECT_EQ(info.facts.has_value(), info.folder == a);
    EXPECT_EQ(info.identity.has_value(), info.folder == a);
  }
}

}  // namespace
}  // namespace qc::git::test

namespace qc::git::test {
namespace {

TEST_F(AddProjects, ClonesRunOnAThreadOfTheirOwnAndComeBackHere) {
  const auto repo = make_repo("src");
  const auto bare = add_origin(repo, "lib.git");
  std::filesystem::create_directories(path("chosen"));
  EXPECT_EQ(add_project_parent("~/chosen", root().string()), std::filesystem::path(path("chosen")));
  EXPECT_EQ(add_project_parent("~/missing", path("home")), std::filesystem::path(path("home")));
  EXPECT_EQ(add_project_parent("", std::nullopt), std::filesystem::path("/"));

  jobs::Jobs jobs;
  QObject receiver;
  const auto caller = std::this_thread::get_id();
  std::optional<Result<std::filesystem::path>> outcome;
  clone_job(jobs, ProjectSource{ProjectSource::Url{bare}}, root() / "projects", root(), &receiver,
            [&](Result<std::filesystem::path> result) {
              EXPECT_EQ(std::this_thread::get_id(), caller);
              outcome.emplace(std::move(result));
            });
  jobs.wait_idle();
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(*outcome) << outcome->error().text();
  EXPECT_TRUE(std::filesystem::exists(**outcome / "README"));
}

}  // namespace
}  // namespace qc::git::test
