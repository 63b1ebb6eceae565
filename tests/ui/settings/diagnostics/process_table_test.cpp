// The process table over /proc fixtures (odd names, short and torn stat lines, NULs, loops) and
// over the real /proc with real child processes: a sleep tree, a busy loop whose CPU shows after
// two readings, SIGINT spared by a trap, SIGKILL ending one, and a signal refused once the pid
// is not the process the row was read from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <fstream>
#include <thread>

#include "jobs/jobs.h"
#include "process/child_process.h"
#include "support/temp_dir.h"
#include "ui/settings/diagnostics/diagnostics_page.h"
#include "ui/settings/diagnostics/process_signal.h"
#include "ui/settings/diagnostics/process_table.h"

namespace qc::diagnostics {
namespace {

// One process of a fixture: its stat line as written after "<pid> (".
void add_process(const std::filesystem::path& root, const std::string& name, const std::string& stat,
                 const std::optional<std::string>& cmdline = std::nullopt) {
  std::filesystem::create_directories(root / name);
  std::ofstream(root / name / "stat", std::ios::binary) << stat;
  if (cmdline) std::ofstream(root / name / "cmdline", std::ios::binary) << *cmdline;
}

// A stat line: pid, name, parent, user and system ticks, start time, resident pages.
std::string stat_line(int pid, const std::string& name, int parent, int utime, int stime, int start, int rss) {
  std::string s = std::to_string(pid) + " (" + name + ") S " + std::to_string(parent);
  for (int i = 2; i <= 10; ++i) s += " 0";
  s += " " + std::to_string(utime) + " " + std::to_string(stime);
  for (int i = 13; i <= 18; ++i) s += " 0";
  s += " " + std::to_string(start) + " 0 " + std::to_string(rss) + " 0 0\n";
  return s;
}

TEST(ProcessTable, StatLinesByTheirFields) {
  const std::string full = stat_line(7, "tool", 3, 10, 5, 99, 4);
  auto f = parse_stat(full);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, "tool");
  EXPECT_EQ(f->parent_pid, 3u);
  EXPECT_EQ(f->cpu_ticks, 15u);
  EXPECT_EQ(f->start_time, 99u);
  EXPECT_EQ(f->resident_pages, 4u);

  f = parse_stat("7 (my (odd) tool) S 3 0 0");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, "my (odd) tool") << "the name runs to the last parenthesis";
  EXPECT_EQ(f->cpu_ticks, 0u) << "fewer than twelve fields";
  EXPECT_EQ(f->resident_pages, 0u);

  f = parse_stat("7 (t) S 3 0 0 0 0 0 0 0 0 0 8");  // exactly twelve fields: no system time
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cpu_ticks, 8u);
  f = parse_stat("7 (t) S x 0 0 0 0 0 0 0 0 0 99999999999999999999999 1");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->parent_pid, 0u) << "a parent that is not a number";
  EXPECT_EQ(f->cpu_ticks, 1u) << "a number past 64 bits counts 0";
  f = parse_stat(std::string("7 (a\0b) S 4294967299", 20));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, std::string("a\0b", 3));
  EXPECT_EQ(f->parent_pid, 3u) << "the low 32 bits";
  EXPECT_EQ(parse_stat("7 (\xff\xfe) S 1")->name, "\xef\xbf\xbd\xef\xbf\xbd") << "bytes that are not UTF-8";
  EXPECT_FALSE(parse_stat("7 tool S 1"));
  EXPECT_FALSE(parse_stat("7 )tool( S 1"));
  EXPECT_FALSE(parse_stat(""));
  EXPECT_TRUE(parse_stat("7 (tool)")) << "a name and nothing after it";
}

TEST(ProcessTable, PidsCommandLinesAndFigures) {
  struct Pid {
    const char* name;
    std::optional<std::uint32_t> pid;
  } pids[] = {{"12", 12}, {"+12", 12}, {"+", std::nullopt}, {"-", std::nullopt}, {"-3", std::nullopt},
              {"12a", std::nullopt}, {"self", std::nullopt}, {"4294967295", 4294967295u}, {"4294967296", std::nullopt}};
  for (const Pid& p : pids) EXPECT_EQ(parse_pid(p.name), p.pid) << p.name;

  EXPECT_EQ(command_line(std::string("sleep\0" "30\0" "--x\0", 13)), "sleep 30 --x");
  EXPECT_EQ(command_line(""), "");
  EXPECT_EQ(command_line(std::string("\0\0a\0", 4)), "a");
  EXPECT_EQ(command_line("\xc3"), "\xef\xbf\xbd");

  struct Bytes {
    std::uint64_t bytes;
    const char* text;
  } bytes[] = {{0, "0 KB"},
               {1048575, "1023 KB"},
               {1048576, "1 MB"},
               {1572864, "2 MB"},
               {2621440, "2 MB"},  // 2.5 MiB: halves to even
               {1073741823, "1024 MB"},
               {1610612736, "1.5 GB"}};
  for (const Bytes& b : bytes) EXPECT_EQ(format_bytes(b.bytes), b.text) << b.bytes;

  std::vector<ProcessRow> rows(3);
  rows[0].cpu = 10.0f;
  rows[1].cpu = 2.5f;
  rows[0].memory = 1048576;
  rows[1].memory = 524288;
  const ProcessFigures f = process_figures(rows);
  EXPECT_EQ(f.cpu, "12.5%");
  EXPECT_EQ(f.memory, "2 MB");
  EXPECT_EQ(f.count, "3");
  EXPECT_EQ(f.app_memory, "1 MB");
  rows.assign(2, ProcessRow{});
  rows[0].cpu = rows[1].cpu = 0.04f;
  EXPECT_EQ(process_figures(rows).cpu, "0.1%") << "summed before rounding";
  const ProcessFigures none = process_figures({});
  EXPECT_EQ(none.cpu, "0.0%");
  EXPECT_EQ(none.memory, "0 KB");
  EXPECT_EQ(none.count, "0");
  EXPECT_EQ(none.app_memory, "0 KB");

  using namespace std::chrono;
  const auto now = system_clock::now();
  struct Age {
    system_clock::duration ago;
    const char* text;
  } ages[] = {{-seconds(30), "just now"}, {seconds(59), "just now"}, {seconds(60), "1m ago"},
              {minutes(59), "59m ago"},  {hours(23), "23h ago"},   {hours(49), "2d ago"}};
  for (const Age& a : ages) EXPECT_EQ(age_label(now - a.ago, now), a.text);
}

TEST(ProcessTable, TheTreeOfTheProgramDepthFirstWithSiblingsByPid) {
  qc::test::TempDir proc;
  add_process(proc.path(), "100", stat_line(100, "app", 1, 5, 5, 10, 3), std::string("app\0--x\0", 8));
  add_process(proc.path(), "105", stat_line(105, "later", 100, 0, 0, 11, 1), "");
  add_process(proc.path(), "103", stat_line(103, "my (odd) tool", 100, 0, 0, 12, 1));  // no cmdline
  add_process(proc.path(), "200", stat_line(200, "grandchild", 103, 0, 0, 13, 1), std::string("sh\0-c\0x", 8));
  add_process(proc.path(), "300", stat_line(300, "stranger", 1, 0, 0, 14, 1), "stranger");
  add_process(proc.path(), "301", "301 (orphan) S x 0 0");  // a parent that is no number: never reached
  add_process(proc.path(), "302", "302 (short) S 100");     // a short line: its numbers count 0
  add_process(proc.path(), "303", "no name here");
  add_process(proc.path(), "self", stat_line(100, "app", 1, 0, 0, 10, 3));
  add_process(proc.path(), "+", stat_line(1, "plus", 100, 0, 0, 10, 3));
  std::filesystem::create_directories(proc.path() / "304");  // no stat at all
  const auto rows = read_process_table(proc.path(), 100, 4096);
  std::vector<std::uint32_t> order;
  for (const ProcessRow& r : rows) order.push_back(r.pid);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{100, 103, 200, 105, 302}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].command, "app --x");
  EXPECT_EQ(rows[0].cpu_ticks, 10u);
  EXPECT_EQ(rows[0].memory, 3u * 4096);
  EXPECT_EQ(rows[1].name, "my (odd) tool");
  EXPECT_EQ(rows[1].command, "");
  EXPECT_EQ(rows[2].command, "sh -c x");
  EXPECT_EQ(rows[4].cpu_ticks, 0u);
  for (const ProcessRow& r : rows) EXPECT_EQ(r.cpu, 0.0f);

  EXPECT_TRUE(read_process_table(proc.path() / "missing", 100, 4096).empty());
  EXPECT_TRUE(read_process_table(proc.path(), 999, 4096).empty()) << "the program is not listed";
}

TEST(ProcessTable, ATornReadingWhoseParentsLoopIsWalkedOnce) {
  qc::test::TempDir proc;
  add_process(proc.path(), "100", stat_line(100, "app", 400, 0, 0, 1, 1));
  add_process(proc.path(), "400", stat_line(400, "reused", 100, 0, 0, 2, 1));
  add_process(proc.path(), "401", stat_line(401, "child", 400, 0, 0, 3, 1));
  const auto rows = read_process_table(proc.path(), 100, 1);
  std::vector<std::uint32_t> order;
  for (const ProcessRow& r : rows) order.push_back(r.pid);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{100, 400, 401}));
  EXPECT_FALSE(still_descends(proc.path(), 401, 3, 999)) << "a loop of parents ends the walk";
  EXPECT_TRUE(still_descends(proc.path(), 401, 3, 100));
  EXPECT_FALSE(still_descends(proc.path(), 401, 4, 100)) << "another start time: another process";
}

TEST(ProcessTable, CpuIsTheGrowthOfTicksPerSecondSinceTheLastReading) {
  auto row = [](std::uint32_t pid, std::uint64_t ticks) {
    ProcessRow r;
    r.pid = pid;
    r.cpu_ticks = ticks;
    return r;
  };
  const std::vector<ProcessRow> before{row(1, 100), row(2, 50), row(3, 500)};
  std::vector<ProcessRow> now{row(1, 150), row(2, 50), row(3, 10), row(4, 900)};
  compute_cpu(now, before, 2.0f, 100);
  EXPECT_FLOAT_EQ(now[0].cpu, 25.0f);
  EXPECT_FLOAT_EQ(now[1].cpu, 0.0f);
  EXPECT_FLOAT_EQ(now[2].cpu, 0.0f) << "the ticks went down: a reused pid";
  EXPECT_FLOAT_EQ(now[3].cpu, 0.0f) << "first seen now";
  compute_cpu(now, before, 0.05f, 100);
  EXPECT_FLOAT_EQ(now[0].cpu, 0.0f) << "50 ms apart is too close";
  compute_cpu(now, before, std::nullopt, 100);
  EXPECT_FLOAT_EQ(now[0].cpu, 0.0f) << "the first reading";
  compute_cpu(now, before, 1.0f, 1);
  EXPECT_FLOAT_EQ(now[0].cpu, 5000.0f) << "ticks per second below 2 count as 1";
}

// ---- real processes under the real /proc ----

std::unique_ptr<process::ChildProcess> spawn_shell(const std::string& script) {
  process::Command command;
  command.program = "/bin/sh";
  command.args = {"-c", script};
  command.env = process::Environment::current();
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stdout_mode = process::Stdio::Null;
  options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "diag";
  auto child = process::ChildProcess::spawn(command, options, {});
  EXPECT_TRUE(child.has_value());
  return child ? std::move(*child) : nullptr;
}

const ProcessRow* row_of(const std::vector<ProcessRow>& rows, std::uint32_t pid) {
  for (const ProcessRow& r : rows)
    if (r.pid == pid) return &r;
  return nullptr;
}

class LiveProcesses : public ::testing::Test {
 protected:
  jobs::Jobs jobs;
  std::vector<std::function<void()>> timers;
  std::unique_ptr<DiagnosticsPage> page;
  bool shown = true;

  void SetUp() override {
    DiagnosticsServices s;
    s.jobs = &jobs;
    s.shown = [this] { return shown; };
    s.after = [this](int, std::function<void()> fn) { timers.push_back(std::move(fn)); };
    page = std::make_unique<DiagnosticsPage>(std::move(s));
  }
  void refresh() {
    page->refresh();
    jobs.wait_idle();
  }
  // Reads until `pred` holds of the table (the children take a moment to start).
  bool until(const std::function<bool(const std::vector<ProcessRow>&)>& pred) {
    for (int i = 0; i < 200; ++i) {
      refresh();
      if (pred(page->rows())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static std::size_t children_of(const std::vector<ProcessRow>& rows, std::uint32_t parent, const std::string& name) {
    std::size_t n = 0;
    for (const ProcessRow& r : rows) n += r.parent_pid == parent && r.name == name;
    return n;
  }
};

TEST_F(LiveProcesses, ASleepTreeAndABusyChildWithItsCpu) {
  auto tree = spawn_shell("sleep 30 & sleep 31 & wait");
  auto busy = spawn_shell("while :; do :; done");
  const auto tree_pid = std::uint32_t(tree->pid());
  ASSERT_TRUE(until([&](const auto& rows) { return children_of(rows, tree_pid, "sleep") == 2; }));
  const auto& rows = page->rows();
  EXPECT_EQ(rows.front().pid, std::uint32_t(::getpid())) << "the program first";
  EXPECT_FALSE(page->process_list().rows().front().killable) << "no signals for the program";
  const ProcessRow* sh = row_of(rows, tree_pid);
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(sh->command, "/bin/sh -c sleep 30 & sleep 31 & wait");
  // Siblings by ascending pid, each right after its parent's subtree began.
  std::vector<std::uint32_t> sleeps;
  for (const ProcessRow& r : rows)
    if (r.parent_pid == tree_pid) sleeps.push_back(r.pid);
  EXPECT_TRUE(std::is_sorted(sleeps.begin(), sleeps.end()));
  EXPECT_EQ(page->count_text().toInt(), int(rows.size()));

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  refresh();
  const ProcessRow* spinning = row_of(page->rows(), std::uint32_t(busy->pid()));
  ASSERT_NE(spinning, nullptr);
  EXPECT_GT(spinning->cpu, 0.0f) << "a busy child shows CPU at its second reading";
  EXPECT_NE(page->cpu_text(), "0.0%");
  EXPECT_TRUE(page->checked_text() == "Checked just now") << page->checked_text().toStdString();
}

TEST_F(LiveProcesses, IntIsSparedByATrapAndKillEndsIt) {
  auto stubborn = spawn_shell("trap '' INT; while :; do sleep 1; done");
  const auto pid = std::uint32_t(stubborn->pid());
  ASSERT_TRUE(until([&](const auto& rows) { return row_of(rows, pid) != nullptr; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the trap is set
  page->sendSignal(int(pid), SIGINT);
  jobs.wait_idle();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  refresh();
  EXPECT_NE(row_of(page->rows(), pid), nullptr) << "INT is ignored";
  EXPECT_FALSE(stubborn->exited());
  page->sendSignal(int(pid), SIGKILL);
  jobs.wait_idle();
  ASSERT_TRUE(stubborn->wait_for(std::chrono::seconds(5)));
  EXPECT_TRUE(until([&](const auto& rows) { return row_of(rows, pid) == nullptr; }));
}

TEST_F(LiveProcesses, ASignalGoesOnlyToTheProcessTheRowWasReadFrom) {
  auto child = spawn_shell("sleep 30");
  const auto pid = std::uint32_t(child->pid());
  ASSERT_TRUE(until([&](const auto& rows) { return row_of(rows, pid) != nullptr; }));
  const ProcessRow row = *row_of(page->rows(), pid);
  const auto self = std::uint32_t(::getpid());
  EXPECT_EQ(signal_process(pid, row.start_time + 1, SIGKILL, self), SignalOutcome::Gone) << "another start time";
  EXPECT_EQ(signal_process(1, 0, SIGKILL, self), SignalOutcome::Refused);
  EXPECT_EQ(signal_process(0, 0, SIGKILL, self), SignalOutcome::Refused);
  EXPECT_EQ(signal_process(self, 0, SIGKILL, self), SignalOutcome::Refused);
  const auto parent = std::uint32_t(::getppid());
  const auto parent_stat = read_stat("/proc", parent);
  ASSERT_TRUE(parent_stat);
  EXPECT_EQ(signal_process(parent, parent_stat->start_time, 0, self), SignalOutcome::Gone) << "not below the program";
  EXPECT_FALSE(child->exited());
  EXPECT_EQ(signal_process(pid, row.start_time, SIGKILL, self), SignalOutcome::Sent);
  EXPECT_TRUE(child->wait_for(std::chrono::seconds(5)));
}

TEST_F(LiveProcesses, PollingGoesOnWhileThePageShowsAndOneTaskAtATime) {
  EXPECT_FALSE(page->polling());
  EXPECT_TRUE(page->checked_text().isEmpty()) << "before the first reading";
  EXPECT_TRUE(page->empty());
  refresh();
  EXPECT_TRUE(page->polling());
  EXPECT_EQ(timers.size(), 1u);
  refresh();  // a click between two ticks
  EXPECT_EQ(timers.size(), 1u) << "no second poll task";
  auto tick = [this] {
    auto now = std::move(timers);
    timers.clear();
    for (auto& fn : now) fn();
    jobs.wait_idle();
  };
  tick();
  EXPECT_EQ(timers.size(), 1u) << "shown: polling goes on";
  shown = false;
  tick();
  EXPECT_TRUE(timers.empty());
  EXPECT_FALSE(page->polling());
  shown = true;
  refresh();
  EXPECT_TRUE(page->polling()) << "coming back starts it again";
  page.reset();
  tick();  // a tick after the page went does nothing
}

}  // namespace
}  // namespace qc::diagnostics
