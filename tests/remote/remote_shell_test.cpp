// Remote shells: real bash on a real pseudo-terminal, its output read as a linked client gets it.
#include "remote/remote_shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "jobs/jobs.h"
#include "support/event_pump.h"

namespace qc::remote {
namespace {

using namespace std::chrono_literals;

// A client's link as the server's queue would hold it: every message is kept, and `stalled`
// makes it a client that stopped reading, whose queue then only grows.
class RecordingClient final : public ShellClient {
 public:
  void send(ServerMessage message) override {
    if (auto* exited = std::get_if<ServerMessage::TerminalExited>(&message.kind)) {
      std::lock_guard lock(mu_);
      EXPECT_EQ(exited->terminal, expected_terminal);
      EXPECT_EQ(exited->error, std::nullopt);
      ++exits_;
      changed_.notify_all();
      return;
    }
    auto* output = std::get_if<ServerMessage::TerminalOutput>(&message.kind);
    ASSERT_TRUE(output) << "a shell sends only its output and its exit";
    std::lock_guard lock(mu_);
    EXPECT_EQ(output->terminal, expected_terminal);
    const std::string& data = output->data;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(data), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(bytes.toBase64().toStdString(), data) << "not standard padded base64";
    largest_ = std::max<std::size_t>(largest_, static_cast<std::size_t>(bytes.size()));
    ++messages_;
    if (stalled_) queued_ += data.size();
    else output_ += bytes.toStdString();
    changed_.notify_all();
  }
  std::size_t queued_bytes() const override {
    std::lock_guard lock(mu_);
    return queued_;
  }

  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds bound = 20s) {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, bound, done);
  }
  bool wait_for_output(const std::string& text) {
    return wait_for([&] { return output_.find(text) != std::string::npos; });
  }
  std::string output() {
    std::lock_guard lock(mu_);
    return output_;
  }
  int exits() {
    std::lock_guard lock(mu_);
    return exits_;
  }
  std::size_t largest() {
    std::lock_guard lock(mu_);
    return largest_;
  }
  void stall(bool on) {
    std::lock_guard lock(mu_);
    stalled_ = on;
    if (!on) queued_ = 0;
  }
  // For the conditions of `wait_for`, which hold the lock.
  int exits_unlocked() const { return exits_; }
  std::size_t queued_unlocked() const { return queued_; }
  std::size_t output_size_unlocked() const { return output_.size(); }

  std::uint64_t expected_terminal = 7;

 private:
  mutable std::mutex mu_;
  std::condition_variable changed_;
  std::string output_;
  std::size_t queued_ = 0;
  std::size_t largest_ = 0;
  int messages_ = 0;
  int exits_ = 0;
  bool stalled_ = false;
};

class RemoteShellTest : public testing::Test {
 protected:
  void SetUp() override {
    qc::test::ensure_app();
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is not installed";
    ASSERT_TRUE(home_.isValid());
    std::ofstream(home_.filePath(".bashrc").toStdString()) << "PS1='$ '\n";
    env_.set("HOME", home_.path().toStdString());
    env_.set("SHELL", "/bin/bash");
    env_.unset("PROMPT_COMMAND");
    env_.unset("TERM");
    env_.unset("COLORTERM");
  }
  void TearDown() override {
    shell_.reset();
    jobs_.wait_idle();
  }

  void open(std::uint16_t columns, std::uint16_t lines) {
    auto opened = RemoteShell::open(home_.path().toStdString(), columns, lines, client_, 7, jobs_, env_);
    ASSERT_TRUE(opened) << opened.error().text();
    shell_ = std::move(*opened);
  }
  // Runs a command whose marker only its output holds (the echoed line has the unexpanded text).
  std::string run(const std::string& command, const std::string& marker) {
    shell_->write(command + "\r");
    EXPECT_TRUE(client_->wait_for_output(marker)) << client_->output();
    return client_->output();
  }
  // The shell's window as `stty` and the window-size request report it: "lines columns px×px".
  std::string window() {
    const std::string out = run(
        "echo W$(stty size)W; python3 -c 'import fcntl,struct;"
        "r,c,x,y=struct.unpack(\"HHHH\",fcntl.ioctl(0,0x5413,bytes(8)));print(\"P%dx%d\" % (x,y) + \"P\")'",
        "P\r\n");
    const auto w = out.rfind("W");
    const auto w0 = out.rfind("W", w - 1);
    const auto p = out.rfind("P\r\n");
    const auto p0 = out.rfind("P", p - 1);
    return out.substr(w0 + 1, w - w0 - 1) + " " + out.substr(p0 + 1, p - p0 - 1);
  }

  QTemporaryDir home_;
  process::Environment env_ = process::Environment::current();
  jobs::Jobs jobs_;
  std::shared_ptr<RecordingClient> client_ = std::make_shared<RecordingClient>();
  std::unique_ptr<RemoteShell> shell_;
};

TEST_F(RemoteShellTest, WindowSizeHasLowerBoundsAndEightBySeventeenCells) {
  struct Case {
    std::uint16_t columns, lines;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> resized;
    const char* window;
  };
  const Case cases[] = {
      {0, 0, std::nullopt, "1 2 16x17"},
      {1, 3, std::nullopt, "3 2 16x51"},
      {80, 24, std::pair<std::uint16_t, std::uint16_t>{200, 50}, "50 200 1600x850"},
      {80, 24, std::pair<std::uint16_t, std::uint16_t>{0, 0}, "1 2 16x17"},
  };
  if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.lines);
    client_ = std::make_shared<RecordingClient>();
    open(c.columns, c.lines);
    if (c.resized) shell_->resize(c.resized->first, c.resized->second);
    EXPECT_EQ(window(), c.window);
    shell_.reset();
  }
}

TEST_F(RemoteShellTest, ShellSeesTheTerminalVariables) {
  open(80, 24);
  const std::string out = run("echo V${TERM}:${COLORTERM}:${TERM_PROGRAM}V; echo E$((6*7))E", "E42E");
  EXPECT_NE(out.find("Vxterm-256color:truecolor:quorline-codeV"), std::string::npos) << out;
}

TEST_F(RemoteShellTest, LargeOutputArrivesWholeInMessagesOfAtMost64KiB) {
  open(80, 24);
  // \132 is Z: the echoed command holds no Z of its own.
  const std::string out = run("head -c 200000 /dev/zero | tr '\\0' '\\132'; echo; echo E$((6*7))E", "E42E");
  EXPECT_EQ(std::count(out.begin(), out.end(), 'Z'), 200000);
  EXPECT_LE(client_->largest(), 65536u);
  const auto first = out.find('Z');
  EXPECT_EQ(out.find_first_not_of('Z', first), first + 200000) << "the output is out of order";
}

TEST_F(RemoteShellTest, ExitReportsOnceAndAClosedShellNeverReports) {
  open(80, 24);
  shell_->write("exit\r");
  ASSERT_TRUE(client_->wait_for([&] { return client_->exits_unlocked() > 0; }));
  shell_->write("echo after\r");  // dropped: the shell is gone
  shell_.reset();
  jobs_.wait_idle();
  EXPECT_EQ(client_->exits(), 1);

  client_ = std::make_shared<RecordingClient>();
  open(80, 24);
  const std::string seen = home_.filePath("hup").toStdString();
  // What runs in the shell's terminal hears the hang-up (interactive bash leaves its own HUP trap
  // aside while it reads a line).
  run("sh -c 'trap \"echo hup > " + seen + "; exit\" HUP; echo T$((1))T; while :; do sleep 0.05; done'", "T1T");
  shell_.reset();
  jobs_.wait_idle();  // the close joined the reader and reaped the shell
  EXPECT_TRUE(std::filesystem::exists(seen)) << "the shell saw no hang-up";
  EXPECT_EQ(client_->exits(), 0);
}

TEST_F(RemoteShellTest, AClientThatStopsReadingStopsTheOutputUntilItReadsAgain) {
  open(80, 24);
  client_->stall(true);
  shell_->write("yes\r");
  ASSERT_TRUE(client_->wait_for([&] { return client_->queued_unlocked() > RemoteShell::kMaxQueuedBytes; }));
  // `yes` writes hundreds of MiB a second: had the reader gone on, the queue would pass the cap by
  // far more than the one batch that may have been read as it filled.
  const auto bound = RemoteShell::kMaxQueuedBytes + 2 * 65536 * 4 / 3 + 4;
  EXPECT_FALSE(client_->wait_for([&] { return client_->queued_unlocked() > bound; }, 1s));
  client_->stall(false);
  EXPECT_TRUE(client_->wait_for([&] { return client_->output_size_unlocked() > 1000000; }));
}

}  // namespace
}  // namespace qc::remote
