// The browser tool's places: the program search over a fake tree, the socket folder by
// environment, the pid and port texts, which session files are trusted, and the agent's
// environment and paragraph.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "browser/agent_env.h"
#include "browser/browser_launch.h"
#include "browser/browser_tool.h"
#include "support/temp_tree.h"

namespace qc::browser {
namespace {

using agents::test::TempTree;

TEST(ProgramSearch, FindsTheFirstExecutableCandidateInOrder) {
  TempTree t;
  const std::string home = t.dir("home");
  // On PATH but not executable: the executable system copy wins.
  t.file("path1/agent-browser", 0644);
  const std::string system = t.file("sys/local/agent-browser", 0755);
  ProgramSearch s;
  s.path = t.path("path1") + ":" + t.path("empty");
  s.home = home;
  s.system_dirs = {t.path("sys/brew"), t.path("sys/local")};
  EXPECT_EQ(find_agent_browser("agent-browser", s), system);

  // Links: to a folder or to nothing they fail; to an executable they count, as the link's path.
  t.dir("folder");
  t.link("links1/agent-browser", t.path("folder"));
  t.link("links2/agent-browser", t.path("nothing-here"));
  const std::string good = t.link("links3/agent-browser", system);
  s.path = t.path("links1") + ":" + t.path("links2") + ":" + t.path("links3");
  EXPECT_EQ(find_agent_browser("agent-browser", s), good);

  // The home folders come before the system ones, in their order.
  s.path.reset();
  const std::string volta = t.file("home/.volta/bin/agent-browser");
  t.file("home/.bun/bin/agent-browser", 0600);
  EXPECT_EQ(find_agent_browser("agent-browser", s), volta);
}

TEST(ProgramSearch, NvmVersionsGoInListingOrder) {
  TempTree t;
  ProgramSearch s;
  s.home = t.dir("home");
  s.system_dirs = {};
  const std::string a = t.file("home/.nvm/versions/node/v18.0.0/bin/node");
  const std::string b = t.file("home/.nvm/versions/node/v22.1.0/bin/node");
  t.file("home/.nvm/versions/node/not-a-folder", 0644);
  std::vector<std::string> listed;
  for (const std::string& c : program_candidates("node", s))
    if (c.find("/.nvm/") != std::string::npos) listed.push_back(c);
  // Every entry gives a candidate, whatever it is, in the order the listing returns them.
  ASSERT_EQ(listed.size(), 3u);
  const auto first = std::find_if(listed.begin(), listed.end(), [&](const std::string& c) { return c == a || c == b; });
  ASSERT_NE(first, listed.end());
  EXPECT_EQ(find_agent_browser("node", s), *first);
}

TEST(ProgramSearch, NeverTriesFoldersRelativeToTheWorkingFolder) {
  TempTree t;
  t.file("work/agent-browser");
  t.file("work/.local/bin/agent-browser");
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(t.path("work").c_str()), 0);
  ProgramSearch s;
  s.system_dirs = {};
  for (const char* path : {"", ":", "bin::.", "."}) {
    s.path = path;
    for (std::optional<std::string> home : {std::optional<std::string>(), std::optional<std::string>(""),
                                           std::optional<std::string>(".")}) {
      s.home = home;
      EXPECT_TRUE(program_candidates("agent-browser", s).empty()) << "PATH " << path;
      EXPECT_EQ(find_agent_browser("agent-browser", s), std::nullopt);
    }
  }
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

TEST(SocketDir, FollowsTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string dir;
  };
  const std::vector<Case> cases = {
      {{{"AGENT_BROWSER_SOCKET_DIR", "/s"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, "/s"},
      {{{"AGENT_BROWSER_SOCKET_DIR", ""}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, "/run/user/1000/agent-browser"},
      {{{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"AGENT_BROWSER_NAMESPACE", "team"}},
       "/run/user/1000/agent-browser/namespaces/team/run"},
      {{{"XDG_RUNTIME_DIR", ""}, {"HOME", "/home/u"}, {"AGENT_BROWSER_NAMESPACE", ""}}, "/home/u/.agent-browser"},
      {{{"TMPDIR", "/var/tmp"}}, "/var/tmp/.agent-browser"},
      {{{"HOME", ""}}, "/tmp/.agent-browser"},
      {{{"HOME", "/h"}, {"AGENT_BROWSER_NAMESPACE", "\xff"}}, "/h/.agent-browser"},
  };
  for (const Case& c : cases) {
    const auto lookup = [&c](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(browser_socket_dir(lookup), c.dir);
  }
}

TEST(SessionFiles, PidAndPortTexts) {
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> pids = {
      {"4242", 4242}, {" 4242\n", 4242}, {"+17", 17}, {"0", std::nullopt}, {"-5", std::nullopt},
      {"abc", std::nullopt}, {"4294967296", std::nullopt}, {"2147483648", std::nullopt}, {"2147483647", 2147483647},
      {"", std::nullopt}, {"+", std::nullopt}, {"1 2", std::nullopt}};
  for (const auto& [text, want] : pids) EXPECT_EQ(parse_pid_text(text), want) << text;
  const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> ports = {
      {"9222\n", 9222}, {"+9222", 9222}, {"0", 0}, {"65535", 65535}, {"-1", std::nullopt},
      {"abc", std::nullopt}, {"70000", std::nullopt}, {"", std::nullopt}, {"92 22", std::nullopt}};
  for (const auto& [text, want] : ports) EXPECT_EQ(parse_port_text(text), want) << text;
}

TEST(SessionFiles, OnlyThisUsersFilesInAFolderOthersCannotWriteAreTrusted) {
  TempTree t;
  const std::string dir = t.dir("sock");
  ::chmod(dir.c_str(), 0755);
  const std::string mine = std::to_string(::getpid());
  t.file("sock/s.pid", 0644, mine + "\n");
  t.file("sock/s.stream", 0644, "9222");
  EXPECT_TRUE(browser_daemon_alive(dir, "s"));
  EXPECT_EQ(browser_stream_port(dir, "s"), 9222);
  EXPECT_FALSE(browser_daemon_alive(dir, "missing"));

  // A process that is gone.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  t.file("sock/gone.pid", 0644, std::to_string(child));
  EXPECT_FALSE(browser_daemon_alive(dir, "gone"));

  // A link is not followed, even to a good file.
  t.link("sock/linked.pid", t.path("sock/s.pid"));
  EXPECT_FALSE(browser_daemon_alive(dir, "linked"));

  // Another user's files (only root can make them here).
  if (::geteuid() == 0) {
    t.file("sock/theirs.stream", 0644, "9333");
    ASSERT_EQ(::chown(t.path("sock/theirs.stream").c_str(), 65534, 65534), 0);
    EXPECT_EQ(browser_stream_port(dir, "theirs"), std::nullopt);
    const std::string other = t.dir("other");
    t.file("other/s.pid", 0644, mine);
    ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(browser_daemon_alive(other, "s"));
  }

  // A folder anyone may write to decides nothing.
  ::chmod(dir.c_str(), 0777);
  EXPECT_FALSE(browser_daemon_alive(dir, "s"));
  EXPECT_EQ(browser_stream_port(dir, "s"), std::nullopt);
}

TEST(AgentEnv, SetsTheSessionAndPutsTheToolOnPath) {
  struct Case {
    const char* name;
    std::optional<std::string> command_path;  // what the command sets itself
    std::optional<std::string> own_path;      // this process's
    std::optional<std::string> want;          // the command's PATH afterwards
  };
  const std::vector<Case> cases = {
      {"appended to the command's own", "/usr/bin:/bin", "/other", "/usr/bin:/bin:/opt/ab/bin"},
      {"already there", "/usr/bin:/opt/ab/bin", "/x", "/usr/bin:/opt/ab/bin"},
      {"there with a trailing slash", "/opt/ab/bin/:/usr/bin", std::nullopt, "/opt/ab/bin/:/usr/bin"},
      {"there written with a dot", "/opt/./ab//bin", std::nullopt, "/opt/./ab//bin"},
      {"the process's when the command sets none", std::nullopt, "/usr/bin", "/usr/bin:/opt/ab/bin"},
      {"neither: the folder alone", std::nullopt, std::nullopt, "/opt/ab/bin"},
  };
  for (const Case& c : cases) {
    process::Command command;
    if (c.command_path) command.env.set("PATH", *c.command_path);
    auto paragraph = agent_browser_env(command, "quorline-t1", std::string("/opt/ab/bin/agent-browser"), c.own_path);
    ASSERT_TRUE(paragraph) << c.name;
    EXPECT_EQ(command.env.get("AGENT_BROWSER_SESSION"), "quorline-t1") << c.name;
    EXPECT_EQ(command.env.get("PATH"), c.want) << c.name;
  }

  process::Command untouched;
  untouched.env.set("PATH", "/usr/bin");
  EXPECT_EQ(agent_browser_env(untouched, "quorline-t1", std::nullopt, "/usr/bin"), std::nullopt);
  EXPECT_EQ(untouched.env.entries().size(), 1u);
  // A folder holding ":" cannot join a PATH: it stays as it was.
  EXPECT_TRUE(agent_browser_env(untouched, "s", std::string("/odd:dir/agent-browser"), std::nullopt));
  EXPECT_EQ(untouched.env.get("PATH"), "/usr/bin");
}

// What a thread's launch gets: with the tool found in a project that allows the browser, Claude
// and Pi the session in their environment and the paragraph; jcode, whose commands do not see
// that environment, a paragraph naming the tool and the session; anything else, nothing.
TEST(BrowserLaunch, TheSessionAndParagraphForAnAllowedProjectWithTheTool) {
  struct Case {
    const char* name;
    bool allowed;
    std::optional<std::string> tool;
    bool command_line_prompt;
    std::optional<std::string> session;  // AGENT_BROWSER_SESSION afterwards
    std::optional<std::string> path;
    std::optional<std::string> paragraph;
  };
  const std::string jcode = browser_reminder_paragraph("/opt/ab/bin/agent-browser", "quorline-t1");
  const std::vector<Case> cases = {
      {"claude or pi", true, "/opt/ab/bin/agent-browser", true, "quorline-t1", "/usr/bin:/opt/ab/bin",
       browser_prompt_paragraph("quorline-t1")},
      {"jcode", true, "/opt/ab/bin/agent-browser", false, std::nullopt, "/usr/bin", jcode},
      {"a project that does not allow it", false, "/opt/ab/bin/agent-browser", true, std::nullopt, "/usr/bin",
       std::nullopt},
      {"no tool", true, std::nullopt, true, std::nullopt, "/usr/bin", std::nullopt},
  };
  for (const Case& c : cases) {
    BrowserLaunchServices services;
    services.allowed = [&c](const std::string& project) { return c.allowed && project == "/p"; };
    services.find_tool = [&c] { return c.tool; };
    services.own_path = [] { return std::optional<std::string>("/own"); };
    agents::LaunchFacts facts;
    facts.thread_id = "t1";
    facts.project = "/p";
    facts.command_line_prompt = c.command_line_prompt;
    const auto launch = browser_launch(services);
    EXPECT_FALSE(launch.tool_group) << c.name;
    const agents::LaunchAddition addition = launch.prepare(facts);
    process::Environment env;
    env.set("PATH", "/usr/bin");
    if (addition.environment) addition.environment(env);
    EXPECT_EQ(env.get("AGENT_BROWSER_SESSION"), c.session) << c.name;
    EXPECT_EQ(env.get("PATH"), c.path) << c.name;
    EXPECT_EQ(addition.paragraph, c.paragraph) << c.name;
  }
  EXPECT_NE(jcode.find("CLI at `/opt/ab/bin/agent-browser`. Its session is `quorline-t1`; pass `--session "
                       "quorline-t1` to every command."),
            std::string::npos);
}

TEST(AgentEnv, TheParagraphHoldsTheSessionBetweenItsFixedParts) {
  const std::string a = browser_prompt_paragraph("quorline-1");
  const std::string b = browser_prompt_paragraph("quorline-1234567890-42-7");
  const std::size_t at = a.find("quorline-1");
  EXPECT_EQ(at, 130u);
  EXPECT_EQ(a.size() - at - std::string("quorline-1").size(), 618u);
  EXPECT_EQ(b.substr(0, 130), a.substr(0, 130));
  EXPECT_EQ(b.substr(b.size() - 618), a.substr(a.size() - 618));
  EXPECT_TRUE(a.ends_with("so the user can look at it."));
  EXPECT_NE(a.find("Its session is `quorline-1`, already set in AGENT_BROWSER_SESSION"), std::string::npos);
}

TEST(SessionName, IsTheThreadIdAfterThePrefix) { EXPECT_EQ(session_name("171-2-3"), "quorline-171-2-3"); }

}  // namespace
}  // namespace qc::browser
