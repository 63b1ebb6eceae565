#include "terminal/pty_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qc::terminal {

namespace {

bool executable_file(const std::string& path) {
  return !path.empty() && path[0] == '/' && ::access(path.c_str(), X_OK) == 0;
}

std::uint16_t clamp16(double v) {
  if (!(v > 0)) return 0;
  return static_cast<std::uint16_t>(std::min(v, 65535.0));
}

winsize to_winsize(const WindowSize& s) {
  winsize ws{};
  ws.ws_row = s.lines;
  ws.ws_col = s.columns;
  ws.ws_xpixel = s.text_width > 0 ? s.text_width : static_cast<unsigned short>(s.columns * s.cell_width);
  ws.ws_ypixel = static_cast<unsigned short>(s.lines * s.cell_height);
  return ws;
}

void close_descriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// How long the shell gets to end after its hang-up before it is killed.
constexpr auto kHangupGrace = std::chrono::milliseconds(500);
// How often a reader whose output has nowhere to go looks again.
constexpr int kPausedLookMs = 10;

}  // namespace

WindowSize window_size(unsigned columns, unsigned lines, float cell_width_px, unsigned cell_height_px) {
  return {clamp16(lines), clamp16(columns), clamp16(std::round(cell_width_px)), clamp16(cell_height_px),
          clamp16(std::round(static_cast<double>(clamp16(columns)) * cell_width_px))};
}

std::string default_shell(const process::Environment& env) {
  if (auto shell = env.get("SHELL"); shell && executable_file(*shell)) return *shell;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_shell &&
      executable_file(found->pw_shell))
    return found->pw_shell;
  return "/bin/sh";
}

PtyOptions pty_options(const std::string& working_directory, const process::Environment& base) {
  PtyOptions o;
  o.env = base;
  o.env.set("TERM", "xterm-256color");
  o.env.set("COLORTERM", "truecolor");
  o.env.set("TERM_PROGRAM", "quorline-code");
  o.shell = default_shell(base);
  o.working_directory = working_directory;
  return o;
}

std::string start_failure_message(const Failure& failure) {
  // The spawner's outer context names the program; the reason is what the user needs.
  const std::string reason = failure.chain.empty() ? std::string("unknown error") : failure.chain.back();
  return "Couldn't start the shell: " + reason;
}

Result<std::unique_ptr<PtyBackend>> PtyBackend::spawn(const PtyOptions& options, WindowSize size,
                                                      EventHandler on_events) {
  return start(options, size, std::move(on_events), nullptr);
}

Result<std::unique_ptr<PtyBackend>> PtyBackend::spawn_raw(const PtyOptions& options, WindowSize size,
                                                          std::shared_ptr<RawOutput> output) {
  return start(options, size, {}, std::move(output));
}

Result<std::unique_ptr<PtyBackend>> PtyBackend::start(const PtyOptions& options, WindowSize size,
                                                      EventHandler on_events, std::shared_ptr<RawOutput> output) {
  std::unique_ptr<PtyBackend> self(new PtyBackend);
  self->raw_ = std::move(output);
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return Failure(std::strerror(errno));
  self->master_ = master;
  char name[128];
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0)
    return Failure(std::strerror(errno));
  const winsize ws = to_winsize(size);
  ::ioctl(master, TIOCSWINSZ, &ws);
  int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return Failure(std::strerror(errno));
  // The line discipline starts in UTF-8 mode, so erasing a character takes all its bytes.
  termios tio{};
  if (::tcgetattr(slave, &tio) == 0) {
    tio.c_iflag |= IUTF8;
    ::tcsetattr(slave, TCSANOW, &tio);
  }

  process::Command command{options.shell, {}, options.env, options.working_directory};
  process::SpawnOptions spawn_options;
  spawn_options.terminal = slave;
  spawn_options.thread_prefix = "pty";
  spawn_options.parent_death_signal = SIGHUP;
  spawn_options.kill_on_drop = false;
  auto child = process::ChildProcess::spawn(command, spawn_options, {});
  ::close(slave);
  if (!child) return child.error();
  self->child_ = std::move(*child);
  self->pidfd_ = self->child_->duplicate_pidfd();
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  self->event_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (self->event_fd_ < 0) return Failure(std::strerror(errno));

  PtyBackend* raw = self.get();
  if (!self->raw_) {
    self->terminal_ = std::make_shared<SharedTerminal>(std::max<int>(size.columns, 1), std::max<int>(size.lines, 1));
    self->terminal_->core.resize(self->terminal_->core.columns(), self->terminal_->core.lines(), size.cell_width,
                                 size.cell_height, size.text_width);
    self->receiver_ = std::make_unique<process::BatchReceiver<TerminalEvent>>(
        [raw, handler = std::move(on_events)](std::vector<TerminalEvent>&& batch) {
          raw->wake_queued_.store(false);
          if (handler) handler(std::move(batch));
        });
    self->sender_ = self->receiver_->sender();
  }
  self->buffer_.resize(kParseChunk);
  self->reader_ = std::thread([raw, name = options.reader_name] {
    process::set_thread_name(name);
    raw->run();
  });
  return self;
}

PtyBackend::~PtyBackend() {
  if (receiver_) receiver_->close();  // a reader waiting for room in the channel goes on
  if (reader_.joinable()) {
    {
      std::lock_guard lock(mu_);
      shutdown_ = true;
    }
    wake();
    reader_.join();
  }
  // A foreground job has a process group of its own, which the shell's hang-up may not reach
  // (and which may ignore it): it is stopped as well, as closing says.
  const pid_t job = foreground_job();
  close_descriptor(master_);  // the shell's terminal hangs up
  if (child_) {
    const auto deadline = std::chrono::steady_clock::now() + kHangupGrace;
    child_->signal_group(SIGHUP);
    if (job > 0) {
      ::kill(-job, SIGHUP);
      ::kill(-job, SIGCONT);
    }
    const bool shell_ended = child_->wait_for(kHangupGrace).has_value();
    while (job > 0 && ::kill(-job, 0) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (job > 0) ::kill(-job, SIGKILL);
    if (!shell_ended) {
      child_->signal_group(SIGKILL);
      child_->wait();
    }
  }
  close_descriptor(pidfd_);
  close_descriptor(event_fd_);
}

void PtyBackend::hang_up() {
  if (!child_ || child_->exited()) return;
  child_->signal_group(SIGHUP);
  if (const pid_t job = foreground_job(); job > 0) {
    ::kill(-job, SIGHUP);
    ::kill(-job, SIGCONT);
  }
}

pid_t PtyBackend::foreground_job() const {
  if (master_ < 0 || !child_) return -1;
  const pid_t group = ::tcgetpgrp(master_);
  // The shell's own group (it leads its session) is signalled as the shell's.
  return group > 1 && group != child_->pid() ? group : -1;
}

pid_t PtyBackend::shell_pid() const { return child_ ? child_->pid() : -1; }

void PtyBackend::wake() {
  const std::uint64_t one = 1;
  ssize_t ignored = ::write(event_fd_, &one, sizeof one);
  (void)ignored;
}

void PtyBackend::write(std::string bytes) {
  if (bytes.empty()) return;
  {
    std::lock_guard lock(mu_);
    pending_input_.push_back(std::move(bytes));
  }
  wake();
}

void PtyBackend::resize(WindowSize size) {
  if (terminal_) {
    std::lock_guard lock(terminal_->mu);
    terminal_->core.resize(std::max<int>(size.columns, 1), std::max<int>(size.lines, 1), size.cell_width,
                           size.cell_height, size.text_width);
  }
  {
    std::lock_guard lock(mu_);
    pending_size_ = size;
  }
  wake();
}

void PtyBackend::send_events(std::vector<TerminalEvent> events, bool output) {
  if (!sender_) return;
  for (auto& e : events) sender_->send(std::move(e));
  if (output && !wake_queued_.exchange(true)) sender_->send(TerminalEvent{TerminalEvent::Kind::Wakeup, {}});
}

// Reads what is there, up to one parse chunk, and parses it under one hold of the lock. False once
// the master has nothing more to give (every slave closed).
bool PtyBackend::read_output(std::size_t* got_out) {
  std::size_t got = 0;
  bool open = true;
  while (got < buffer_.size()) {
    const ssize_t n = ::read(master_, buffer_.data() + got, buffer_.size() - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    open = false;  // EIO: no process holds the terminal any more
    break;
  }
  if (got_out) *got_out = got;
  if (got == 0) return open;
  if (raw_) {
    raw_->output(std::string_view(buffer_.data(), got));
    return open;
  }
  std::string replies;
  std::vector<TerminalEvent> events;
  {
    std::lock_guard lock(terminal_->mu);
    terminal_->core.feed(std::string_view(buffer_.data(), got));
    replies = terminal_->core.take_replies();
    events = terminal_->core.take_events();
  }
  if (!replies.empty()) writing_ += replies;
  send_events(std::move(events), true);
  return open;
}

void PtyBackend::flush_writes() {
  while (!writing_.empty()) {
    const ssize_t n = ::write(master_, writing_.data(), writing_.size());
    if (n > 0) {
      writing_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    writing_.clear();  // the terminal is gone: input is dropped
    return;
  }
}

void PtyBackend::run() {
  bool master_open = true;
  auto report_exit = [&] {
    if (exited_) return;
    exited_ = true;
    // What the shell wrote before it ended is shown before the exit.
    for (int i = 0; i < 64 && master_open; ++i) {
      std::size_t got = 0;
      master_open = read_output(&got);
      if (got == 0) break;
    }
    if (raw_) raw_->exited();
    send_events({TerminalEvent{TerminalEvent::Kind::Exited, {}}}, false);
  };
  if (pidfd_ < 0 && child_->exited()) report_exit();
  for (;;) {
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {event_fd_, POLLIN, 0};
    // Output that has nowhere to go yet stays in the terminal, which makes the shell wait.
    const bool reading = !raw_ || raw_->accepting();
    const short master_events = static_cast<short>((reading ? POLLIN : 0) | (writing_.empty() ? 0 : POLLOUT));
    const int master_index = master_open && master_events ? static_cast<int>(count) : -1;
    if (master_index >= 0) fds[count++] = {master_, master_events, 0};
    const int pid_index = !exited_ && pidfd_ >= 0 ? static_cast<int>(count) : -1;
    if (pid_index >= 0) fds[count++] = {pidfd_, POLLIN, 0};

    int timeout = reading ? -1 : kPausedLookMs;
    std::optional<TerminalCore::Clock::time_point> deadline;
    if (terminal_) {
      std::lock_guard lock(terminal_->mu);
      deadline = terminal_->core.sync_deadline();
    }
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TerminalCore::Clock::now());
      const int until = static_cast<int>(std::max<long>(0, left.count()));
      timeout = timeout < 0 ? until : std::min(timeout, until);
    }
    if (!exited_ && pidfd_ < 0) timeout = timeout < 0 ? 100 : std::min(timeout, 100);  // no pidfd: look now and then

    const int ready = ::poll(fds, count, timeout);
    if (ready < 0 && errno != EINTR) break;

    if (ready > 0 && (fds[0].revents & POLLIN)) {
      std::uint64_t counter = 0;
      ssize_t ignored = ::read(event_fd_, &counter, sizeof counter);
      (void)ignored;
      std::optional<WindowSize> size;
      {
        std::lock_guard lock(mu_);
        if (shutdown_) {
          // What was typed before the close still reaches the shell, as far as it takes it now.
          while (!pending_input_.empty()) {
            writing_ += pending_input_.front();
            pending_input_.pop_front();
          }
          if (master_open) flush_writes();
          return;
        }
        while (!pending_input_.empty()) {
          writing_ += pending_input_.front();
          pending_input_.pop_front();
        }
        size.swap(pending_size_);
      }
      if (size && master_open) {
        const winsize ws = to_winsize(*size);
        ::ioctl(master_, TIOCSWINSZ, &ws);
      }
    }
    if (master_open && !writing_.empty()) flush_writes();
    if (ready > 0 && master_index >= 0) {
      const short ev = fds[master_index].revents;
      if (ev & (POLLIN | POLLHUP | POLLERR)) master_open = read_output();
    }
    if (!master_open) writing_.clear();
    if ((pid_index >= 0 && ready > 0 && (fds[pid_index].revents & POLLIN)) || (pidfd_ < 0 && child_->exited()))
      report_exit();
    if (deadline && TerminalCore::Clock::now() >= *deadline) {
      {
        std::lock_guard lock(terminal_->mu);
        terminal_->core.flush_sync(TerminalCore::Clock::now());
      }
      send_events({}, true);
    }
    if (!master_open && exited_) {
      // Nothing more can happen but the shutdown.
      pollfd wait_for_shutdown{event_fd_, POLLIN, 0};
      while (true) {
        if (::poll(&wait_for_shutdown, 1, -1) < 0 && errno != EINTR) return;
        std::uint64_t counter = 0;
        ssize_t ignored = ::read(event_fd_, &counter, sizeof counter);
        (void)ignored;
        std::lock_guard lock(mu_);
        if (shutdown_) return;
        pending_input_.clear();
        pending_size_.reset();
      }
    }
  }
}

}  // namespace qc::terminal
