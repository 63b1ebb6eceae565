// Real bash and zsh on a real pseudo-terminal.
#include "terminal/pty_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "support/event_pump.h"
#include "terminal/terminal_input.h"

namespace qc::terminal {
namespace {

using namespace std::chrono_literals;

struct ShellCase {
  const char* name;
  const char* path;
};

class RealShell : public testing::TestWithParam<ShellCase> {
 protected:
  void SetUp() override {
    test::ensure_app();
    if (::access(GetParam().path, X_OK) != 0) GTEST_SKIP() << GetParam().path << " is not installed";
    ASSERT_TRUE(home_.isValid());
    // Empty start-up files and a plain prompt: the user's own files stay out of the test.
    std::ofstream(home_.filePath(".bashrc").toStdString()) << "PS1='$ '\n";
    std::ofstream(home_.filePath(".zshrc").toStdString()) << "PS1='$ '\nunsetopt PROMPT_SP\n";
    work_ = home_.filePath("work").toStdString();
    std::filesystem::create_directories(work_);
  }
  void TearDown() override { backend_.reset(); }

  PtyOptions options(const std::string& cwd) {
    process::Environment env = process::Environment::current();
    env.set("HOME", home_.path().toStdString());
    env.set("SHELL", GetParam().path);
    env.set("ZDOTDIR", home_.path().toStdString());
    env.unset("PROMPT_COMMAND");
    return pty_options(cwd, env);
  }

  void start(WindowSize size = {24, 80, 7, 17}) {
    auto spawned = PtyBackend::spawn(options(work_), size, [this](std::vector<TerminalEvent>&& batch) {
      for (auto& e : batch) {
        if (e.kind == TerminalEvent::Kind::Exited) ++exits_;
        if (e.kind == TerminalEvent::Kind::ClipboardStore) clipboard_.push_back(e.text);
      }
    });
    ASSERT_TRUE(spawned) << spawned.error().text();
    backend_ = std::move(*spawned);
    ASSERT_TRUE(wait_for("\n$\n")) << everything();  // the prompt
  }

  std::string everything() {
    std::lock_guard lock(backend_->terminal()->mu);
    const auto& core = backend_->terminal()->core;
    std::string out = "\n";
    for (int line = -static_cast<int>(core.history_size()); line < core.lines(); ++line)
      out += core.line_text(line) + "\n";
    return out;
  }
  bool wait_for(const std::string& text, int ms = 10000) {
    return test::pump_until([&] { return everything().find(text) != std::string::npos; }, ms);
  }
  void run(const std::string& command) { backend_->write(command + "\r"); }
  TerminalModes modes() {
    std::lock_guard lock(backend_->terminal()->mu);
    return backend_->terminal()->core.modes();
  }
  void settle(int ms) {
    test::pump_until([] { return false; }, ms);
  }

  QTemporaryDir home_;
  std::string work_;
  std::unique_ptr<PtyBackend> backend_;
  int exits_ = 0;
  std::vector<std::string> clipboard_;
};

TEST_P(RealShell, StartsInTheFolderWithTheThreeVariablesAndFollowsEachResize) {
  start();
  run("echo \"V=$TERM/$COLORTERM/$TERM_PROGRAM\"; pwd");
  EXPECT_TRUE(wait_for("V=xterm-256color/truecolor/quorline-code")) << everything();
  EXPECT_TRUE(wait_for(std::filesystem::canonical(work_).string() + "\n")) << everything();
  run("stty size | sed 's/^/SIZE=/'");
  // Each resize comes once the shell is back at its prompt, as a user's does.
  EXPECT_TRUE(wait_for("SIZE=24 80\n$")) << everything();
  for (auto [cols, lines] : {std::pair{100, 30}, {60, 20}, {132, 43}}) {
    backend_->resize(window_size(cols, lines, 7.2f));
    const std::string want = "SIZE=" + std::to_string(lines) + " " + std::to_string(cols);
    run("stty size | sed 's/^/SIZE=/'");
    EXPECT_TRUE(wait_for(want + "\n$")) << want << "\n" << everything();
  }
}

TEST_P(RealShell, TputCapabilitiesOfXterm256colorAreDrawnRight) {
  start();
  run("tput colors | sed 's/^/COLORS=/'; tput cols | sed 's/^/COLS=/'");
  EXPECT_TRUE(wait_for("COLORS=256")) << everything();
  EXPECT_TRUE(wait_for("COLS=80")) << everything();
  run("clear; printf \"$(tput setaf 1)R$(tput bold)B$(tput sgr0)N$(tput smul)U$(tput sgr0)$(tput cup 5 10)X"
      "$(tput setab 4)Y$(tput sgr0)$(tput cup 7 0)\"");
  ASSERT_TRUE(wait_for("RBNU")) << everything();
  std::lock_guard lock(backend_->terminal()->mu);
  const auto& core = backend_->terminal()->core;
  int row = -1;
  for (int r = 0; r < core.lines() && row < 0; ++r)
    if (core.line_text(r).rfind("RBNU", 0) == 0) row = r;
  ASSERT_GE(row, 0);
  const auto cells = core.line_cells(row);
  EXPECT_EQ(cells[0].style.fg, CellColor::indexed(1));
  EXPECT_TRUE(cells[1].style.bold);
  EXPECT_EQ(cells[2].style, CellStyle{});
  EXPECT_NE(cells[3].style.underline, 0);
  const auto placed = core.line_cells(5);
  EXPECT_EQ(placed[10].text, "X");
  EXPECT_EQ(placed[11].style.bg, CellColor::indexed(4));
}

TEST_P(RealShell, ABracketedPasteOfThreeLinesRunsNothing) {
  start();
  ASSERT_TRUE(test::pump_until([&] { return modes().bracketed_paste; }, 60000)) << "the shell asked for no brackets";
  backend_->write(paste_bytes("touch one\ntouch two\r\ntouch three\n", true));
  settle(600);
  for (const char* f : {"one", "two", "three"}) EXPECT_FALSE(std::filesystem::exists(work_ + "/" + f)) << f;
  backend_->write("\x03");  // drop the pasted line
  settle(400);
  run("touch four");
  EXPECT_TRUE(test::pump_until([&] { return std::filesystem::exists(work_ + "/four"); }, 60000));
  for (const char* f : {"one", "two", "three"}) EXPECT_FALSE(std::filesystem::exists(work_ + "/" + f)) << f;
}

TEST_P(RealShell, ExitAndKillEmitExitedOnce) {
  start();
  run("exit");
  ASSERT_TRUE(test::pump_until([&] { return exits_ > 0; }, 60000));
  settle(300);
  EXPECT_EQ(exits_, 1);
  backend_.reset();
  exits_ = 0;
  start();
  ASSERT_EQ(::kill(backend_->shell_pid(), SIGKILL), 0);
  ASSERT_TRUE(test::pump_until([&] { return exits_ > 0; }, 60000));
  settle(300);
  EXPECT_EQ(exits_, 1);
}

TEST_P(RealShell, ABackgroundJobDoesNotKeepTheTab) {
  start();
  run("sleep 4 & disown; exit");
  ASSERT_TRUE(test::pump_until([&] { return exits_ > 0; }, 60000)) << everything();
}

TEST_P(RealShell, ClosingLeavesNoShellAndNoZombie) {
  start();
  run("sleep 100");  // a foreground program as well
  settle(200);
  const pid_t pid = backend_->shell_pid();
  ASSERT_GT(pid, 0);
  backend_.reset();
  errno = 0;
  EXPECT_EQ(::kill(pid, 0), -1);  // a zombie would still answer
  EXPECT_EQ(errno, ESRCH);
}

bool process_gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

TEST_P(RealShell, ClosingStopsAForegroundJobThatIgnoresItsHangUp) {
  start();
  const std::string pid_file = work_ + "/job.pid";
  run("sh -c 'trap \"\" HUP TERM INT; echo $$ > " + pid_file + "; exec sleep 100'");
  auto read_pid = [&] {
    std::ifstream in(pid_file);
    std::string text;
    std::getline(in, text);
    return in.eof() || text.empty() ? pid_t{0} : static_cast<pid_t>(std::stol(text));
  };
  ASSERT_TRUE(test::pump_until([&] { return read_pid() > 0; }, 60000)) << everything();
  const pid_t job = read_pid();
  ASSERT_GT(job, 0);
  ASSERT_TRUE(test::pump_until([&] { return backend_->foreground_job() == job; }, 60000));
  const auto before = std::chrono::steady_clock::now();
  backend_.reset();
  EXPECT_TRUE(test::pump_until([&] { return process_gone(job); }, 60000)) << "pid " << job;
  EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
  if (!process_gone(job)) ::kill(job, SIGKILL);
}

TEST_P(RealShell, ClipboardStoresReachTheViewAndLoadsGetNothing) {
  start();
  run("printf '\\033]52;c;aGVsbG8gZnJvbSBzaGVsbA==\\a'");
  ASSERT_TRUE(test::pump_until([&] { return !clipboard_.empty(); }, 60000));
  EXPECT_EQ(clipboard_[0], "hello from shell");
  if (std::string(GetParam().name) != "bash") return;
  // The shell reads the answers itself, as a program asking for them would.
  run("printf '\\033]52;c;?\\a'; IFS= read -r -s -d $'\\a' -t 3 r; printf 'GOT=%q\\n' \"$r\"");
  EXPECT_TRUE(wait_for("GOT=$'\\E]52;c;'")) << everything();
  run("printf '\\033]4;1;rgb:10/20/30\\a\\033]4;1;?\\a'; IFS= read -r -s -d $'\\a' -t 3 r; printf 'C=%q\\n' \"$r\"");
  EXPECT_TRUE(wait_for("C=$'\\E]4;1;rgb:1010/2020/3030'")) << everything();
  run("printf '\\033]11;?\\a'; IFS= read -r -s -d $'\\a' -t 3 r; printf 'B=%q\\n' \"$r\"");
  EXPECT_TRUE(wait_for("B=$'\\E]11;rgb:2525/2525/2727'")) << everything();
}

INSTANTIATE_TEST_SUITE_P(Shells, RealShell,
                         testing::Values(ShellCase{"bash", "/bin/bash"}, ShellCase{"zsh", "/usr/bin/zsh"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PtyBackend, AMissingFolderSaysTheShellCouldNotStart) {
  auto spawned = PtyBackend::spawn(pty_options("/nonexistent/quorline-folder"), {}, {});
  ASSERT_FALSE(spawned);
  const std::string message = start_failure_message(spawned.error());
  EXPECT_EQ(message.rfind("Couldn't start the shell: ", 0), 0u) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

TEST(PtyBackend, ShellChoiceAndWindowSizes) {
  process::Environment env;
  env.set("SHELL", "/bin/sh");
  EXPECT_EQ(default_shell(env), "/bin/sh");
  env.set("SHELL", "bash");  // not absolute: the passwd entry, else /bin/sh
  const std::string fallback = default_shell(env);
  EXPECT_EQ(fallback[0], '/');
  env.set("SHELL", "/nonexistent/shell");
  EXPECT_EQ(default_shell(env), fallback);
  // The text width is what is drawn: 80 cells of 7.2 px, not of the rounded 7.
  EXPECT_EQ(window_size(80, 24, 7.2f), (WindowSize{24, 80, 7, 17, 576}));
  EXPECT_EQ(window_size(70000, 90000, 7.6f), (WindowSize{65535, 65535, 8, 17, 65535}));
  EXPECT_EQ(window_size(2, 1, -3.0f), (WindowSize{1, 2, 0, 17, 0}));
}

}  // namespace
}  // namespace qc::terminal
