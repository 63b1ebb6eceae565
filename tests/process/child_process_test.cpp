#include "process/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "process/collector.h"
#include "process/run_capture.h"

using namespace std::chrono_literals;

namespace qc::process {
namespace {

using test::Collector;
using test::shell;

std::unique_ptr<ChildProcess> start(const Command& command, Collector& c, SpawnOptions options = {}) {
  auto child = ChildProcess::spawn(command, options, c.handlers());
  EXPECT_TRUE(child.has_value()) << (child ? "" : child.error().text());
  return child ? std::move(*child) : nullptr;
}

// SIGPIPE set to `handler` in this process while the scope lasts.
class SigpipeScope {
 public:
  explicit SigpipeScope(void (*handler)(int)) {
    struct sigaction set {};
    set.sa_handler = handler;
    sigaction(SIGPIPE, &set, &old_);
  }
  ~SigpipeScope() { sigaction(SIGPIPE, &old_, nullptr); }
  SigpipeScope(const SigpipeScope&) = delete;
  SigpipeScope& operator=(const SigpipeScope&) = delete;

 private:
  struct sigaction old_ {};
};

// Alive means: exists and is not a zombie.
// A /proc file's content; empty once its process or thread is gone (it may go between the open and
// the read, which an ifstream reports by throwing).
std::string proc_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string content;
  char buffer[1024];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n < 0 ? std::string() : content;
}

bool alive(pid_t pid) {
  const std::string content = proc_file("/proc/" + std::to_string(pid) + "/stat");
  auto close = content.rfind(')');
  return close != std::string::npos && content.size() > close + 2 && content[close + 2] != 'Z';
}

bool eventually_dead(pid_t pid) {
  for (int i = 0; i < 400 && alive(pid); ++i) std::this_thread::sleep_for(10ms);
  return !alive(pid);
}

// Children of this test process that are zombies.
std::vector<pid_t> own_zombies() {
  std::vector<pid_t> out;
  DIR* dir = opendir("/proc");
  while (dirent* e = readdir(dir)) {
    pid_t pid = atoi(e->d_name);
    if (pid <= 0) continue;
    const std::string content = proc_file("/proc/" + std::to_string(pid) + "/stat");
    auto close = content.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(content.substr(close + 2));
    char state;
    pid_t ppid;
    rest >> state >> ppid;
    if (ppid == getpid() && state == 'Z') out.push_back(pid);
  }
  closedir(dir);
  return out;
}

TEST(ChildProcess, ReportsExitCodesAndSignals) {
  struct Case {
    std::string script;
    ExitStatus expected;
  };
  const std::vector<Case> cases = {
      {"exit 0", {0, std::nullopt}},
      {"echo last; exit 3", {3, std::nullopt}},
      {"kill -KILL $$", {std::nullopt, SIGKILL}},
      {"kill -TERM $$", {std::nullopt, SIGTERM}},
  };
  for (const auto& c : cases) {
    auto col_owner = std::make_shared<Collector>();
    auto& col = *col_owner;
    auto child = start(shell(c.script), col);
    ASSERT_TRUE(col.wait_exit()) << c.script;
    EXPECT_EQ(*col.exit, c.expected) << c.script;
    EXPECT_TRUE(child->exited());
    // Reaped: signalling a finished child does nothing and reports so.
    EXPECT_FALSE(child->signal_group(SIGKILL));
  }
  EXPECT_TRUE(own_zombies().empty());
}

TEST(ChildProcess, StartFailuresAreValues) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  Command missing;
  missing.program = "/nonexistent/agent";
  auto a = ChildProcess::spawn(missing, {}, col.handlers());
  ASSERT_FALSE(a.has_value());
  EXPECT_EQ(a.error().text(), "failed to start /nonexistent/agent: No such file or directory");

  Command bad_dir = shell("true");
  bad_dir.cwd = "/nonexistent-folder";
  auto b = ChildProcess::spawn(bad_dir, {}, col.handlers());
  ASSERT_FALSE(b.has_value());
  EXPECT_EQ(b.error().chain.front(), "failed to start /bin/sh");

  Command by_name = shell("true");
  by_name.program = "sh";  // found on the child's own PATH
  auto c = ChildProcess::spawn(by_name, {}, col.handlers());
  ASSERT_TRUE(c.has_value());
  EXPECT_TRUE(col.wait_exit());
  EXPECT_TRUE(own_zombies().empty());
}

TEST(ChildProcess, CutsLinesOfAnyLengthAndReplacesInvalidUtf8) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  auto child = start(shell("printf 'one\\r\\n\\ntwo\\n'; printf 'bad\\377\\376end\\n'; "
                           "head -c 20000000 /dev/zero | tr '\\000' x; echo; printf 'tail'"),
                     col);
  ASSERT_TRUE(col.wait_exit());
  ASSERT_EQ(col.out.size(), 6u);
  EXPECT_EQ(col.out[0], "one");
  EXPECT_EQ(col.out[1], "");
  EXPECT_EQ(col.out[2], "two");
  EXPECT_EQ(col.out[3],
            "bad\xEF\xBF\xBD\xEF\xBF\xBD"
            "end");
  EXPECT_EQ(col.out[4].size(), 20000000u);
  EXPECT_EQ(col.out[4].find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(col.out[5], "tail");
  EXPECT_EQ(col.exit->code, 0);
}

TEST(ChildProcess, SeparatesStderrAndUsesOnlyTheGivenEnvironment) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  Command c;
  c.program = "/usr/bin/env";
  c.env.set("ONLY_THIS", "1");
  c.env.set("AND_THIS", "a=b");
  auto child = start(c, col);
  ASSERT_TRUE(col.wait_exit());
  EXPECT_EQ(col.out, (std::vector<std::string>{"ONLY_THIS=1", "AND_THIS=a=b"}));

  auto col2_owner = std::make_shared<Collector>();
  auto& col2 = *col2_owner;
  auto child2 = start(shell("echo to-err >&2; pwd"), col2, {});
  ASSERT_TRUE(col2.wait_exit());
  EXPECT_EQ(col2.err, std::vector<std::string>{"to-err"});
}

TEST(ChildProcess, WritesLinesInOrderAndClosesStdin) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  auto child = start(shell("cat"), col);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(child->write_line("{\"n\":" + std::to_string(i) + "}"));
  child->close_stdin();
  EXPECT_FALSE(child->write_line("late"));
  ASSERT_TRUE(col.wait_exit());
  ASSERT_EQ(col.out.size(), 1000u);
  EXPECT_EQ(col.out[999], "{\"n\":999}");
  EXPECT_EQ(col.exit->code, 0);
}

TEST(ChildProcess, WritingToAGoneChildFailsQuietly) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  std::unique_ptr<ChildProcess> child;
  // SIGPIPE left at its default here: a write into a closed pipe must not end the test. Declared
  // after the child, so it is restored before the child is torn down.
  SigpipeScope default_sigpipe(SIG_DFL);
  child = start(shell("exec 0<&-; exit 0"), col);
  ASSERT_TRUE(col.wait_exit());
  bool refused = false;
  for (int i = 0; i < 200 && !refused; ++i) {
    refused = !child->write_line(std::string(4096, 'y'));
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(refused);
}

TEST(ChildProcess, ChildGetsDefaultSigpipeAndItsOwnGroup) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  std::unique_ptr<ChildProcess> child;
  {
    SigpipeScope ignored_sigpipe(SIG_IGN);  // the parent ignores it; the child must not inherit that
    child = start(shell("grep SigIgn /proc/self/status | cut -f2; ps -o pgid= -p $$ | tr -d ' '"), col);
    ASSERT_TRUE(col.wait_exit());
  }
  ASSERT_EQ(col.out.size(), 2u);
  const unsigned long ignored = std::stoul(col.out[0], nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << col.out[0];
  EXPECT_EQ(col.out[1], std::to_string(child->pid()));
}

TEST(ChildProcess, NamesItsThreads) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  SpawnOptions options;
  options.thread_prefix = "agent";
  auto child = start(shell("sleep 30"), col, options);
  auto thread_names = [] {
    std::set<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    while (dirent* e = readdir(dir)) {
      std::string name = proc_file(std::string("/proc/self/task/") + e->d_name + "/comm");
      if (!name.empty() && name.back() == '\n') name.pop_back();
      if (!name.empty()) names.insert(name);
    }
    closedir(dir);
    return names;
  };
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {  // a thread names itself once it runs
    names = thread_names();
    if (names.count("agent-stdin") && names.count("agent-stdout") && names.count("agent-stderr")) break;
    std::this_thread::sleep_for(10ms);
  }
  for (const char* n : {"agent-stdin", "agent-stdout", "agent-stderr"}) EXPECT_TRUE(names.count(n)) << n;
}

TEST(ChildProcess, DroppingTheHandleEndsTheWholeGroupWithoutBlocking) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  auto child = start(shell("trap '' TERM; sleep 60 & echo $!; sh -c 'sleep 60 & echo $!; wait' & wait"), col);
  ASSERT_TRUE(col.wait_out(2));
  const pid_t leader = child->pid();
  const pid_t grandchild = std::stoi(col.out[0]);
  const pid_t great_grandchild = std::stoi(col.out[1]);
  ASSERT_TRUE(alive(grandchild));
  ASSERT_TRUE(alive(great_grandchild));

  const auto before = std::chrono::steady_clock::now();
  child.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);

  ASSERT_TRUE(col.wait_exit());
  EXPECT_EQ(col.exit->signal, SIGKILL);
  EXPECT_TRUE(eventually_dead(leader));
  EXPECT_TRUE(eventually_dead(grandchild));
  EXPECT_TRUE(eventually_dead(great_grandchild));
  EXPECT_TRUE(own_zombies().empty());
}

TEST(ChildProcess, AProgramThatEndsTakesItsLeftoverChildrenWithIt) {
  auto col_owner = std::make_shared<Collector>();
  auto& col = *col_owner;
  // The background sleep keeps stdout open; it must not keep the stream (or itself) alive.
  auto child = start(shell("sleep 60 & echo $!; exit 5"), col);
  ASSERT_TRUE(col.wait_exit(10s));
  EXPECT_EQ(col.exit->code, 5);
  EXPECT_TRUE(eventually_dead(std::stoi(col.out.at(0))));
}

TEST(RunCapture, FeedsInputAndCapturesOutput) {
  auto r = run_capture(shell("tr a-z A-Z; exit 2"), std::string("hello\nworld"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->output, "HELLO\nWORLD");
  EXPECT_EQ(r->status.code, 2);

  auto closed = run_capture(shell("cat; echo done"), std::nullopt);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->output, "done\n");
  EXPECT_TRUE(closed->status.success());
}

}  // namespace
}  // namespace qc::process

namespace qc::process {
namespace {

TEST(ChildProcess, OnATerminalItLeadsASessionWithTheTerminalAsItsOwn) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string name = ptsname(master);
  int slave = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  auto col = std::make_shared<Collector>();
  SpawnOptions options;
  options.terminal = slave;
  options.thread_prefix = "tty";
  auto child = start(shell("ps -o sid=,tpgid=,tty= -p $$; tty; echo done"), *col, options);
  ::close(slave);
  ASSERT_TRUE(child);
  int pidfd = child->duplicate_pidfd();
  std::string out;
  char buf[512];
  for (int i = 0; i < 200 && out.find("done") == std::string::npos; ++i) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  child->wait();
  ::close(master);
  std::istringstream fields(out);
  std::string sid, tpgid, tty, path;
  fields >> sid >> tpgid >> tty >> path;
  EXPECT_EQ(sid, std::to_string(child->pid())) << out;    // its own session
  EXPECT_EQ(tpgid, std::to_string(child->pid())) << out;  // in the terminal's foreground
  EXPECT_EQ("/dev/" + tty, name) << out;                 // the controlling terminal
  EXPECT_EQ(path, name) << out;                          // and its standard streams
  ASSERT_GE(pidfd, 0);
  pollfd p{pidfd, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 1000), 1);  // readable: the program ended
  ::close(pidfd);
  EXPECT_EQ(child->duplicate_pidfd(), -1);  // reaped
}

}  // namespace
}  // namespace qc::process

namespace qc::process {
namespace {

// With standard output not piped, the exit still comes after the last line of standard error.
TEST(ChildProcess, WithoutAStdoutPipeTheExitFollowsAllOfStderr) {
  for (int run = 0; run < 40; ++run) {
    auto lines = std::make_shared<std::vector<std::string>>();
    auto seen_at_exit = std::make_shared<std::promise<std::vector<std::string>>>();
    Command c;
    c.program = "/bin/sh";
    c.args = {"-c", "printf 'one\\ntwo\\n' >&2; exit 3"};
    SpawnOptions o;
    o.stdin_mode = Stdio::Null;
    o.stdout_mode = Stdio::Null;
    o.thread_prefix = "exitorder";
    OutputHandlers h;
    h.on_stderr = [lines](std::string&& line) { lines->push_back(std::move(line)); };
    h.on_exit = [lines, seen_at_exit](const ExitStatus&) { seen_at_exit->set_value(*lines); };
    auto child = ChildProcess::spawn(c, o, std::move(h));
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(seen_at_exit->get_future().get(), (std::vector<std::string>{"one", "two"})) << "run " << run;
  }
}

}  // namespace
}  // namespace qc::process
