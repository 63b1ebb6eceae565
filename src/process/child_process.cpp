#include "process/child_process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "process/line_splitter.h"
#include "process/program_path.h"

namespace qc::process {

void set_thread_name(const std::string& name) {
  std::string cut = name.substr(0, 15);
  pthread_setname_np(pthread_self(), cut.c_str());
}

namespace {

// Readers take the pipes 8 KiB at a time; a line may still be of any length.
constexpr std::size_t kReadChunk = 8 * 1024;

std::string error_text(int err) { return std::strerror(err); }

Failure os_failure(const std::string& context, int err) {
  Failure f(context, error_text(err));
  f.os_error = err;
  return f;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Moves a descriptor above the standard three so that the child's dup2 calls cannot clobber it.
int lift_fd(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return lifted;
}

bool make_pipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  fds[0] = lift_fd(fds[0]);
  fds[1] = lift_fd(fds[1]);
  return fds[0] >= 0 && fds[1] >= 0;
}

// A name without a slash is looked up in the child's PATH (absolute folders only).
std::string resolve_program(const Command& command) {
  if (command.program.find('/') != std::string::npos) return command.program;
  const auto path = command.env.get("PATH");
  return find_program(command.program, path ? std::optional<std::string_view>(*path) : std::nullopt).value_or("");
}

int pidfd_open_compat(pid_t pid) {
#ifdef SYS_pidfd_open
  long fd = ::syscall(SYS_pidfd_open, pid, 0);
  return fd < 0 ? -1 : static_cast<int>(fd);
#else
  (void)pid;
  return -1;
#endif
}

bool pidfd_signal(int pidfd, int signo) {
#ifdef SYS_pidfd_send_signal
  return ::syscall(SYS_pidfd_send_signal, pidfd, signo, nullptr, 0) == 0;
#else
  (void)pidfd;
  (void)signo;
  errno = ENOSYS;
  return false;
#endif
}

// The parent-death signal fires when the thread that forked ends, not the process. Children
// are therefore forked by one thread that lives as long as the process.
class Spawner {
 public:
  static Spawner& instance() {
    static Spawner* spawner = new Spawner;  // never destroyed: its thread outlives main
    return *spawner;
  }
  void run(const std::function<void()>& job) {
    // The promise is owned by the queued task, so it outlives set_value on the spawner thread.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    {
      std::lock_guard lock(mu_);
      jobs_.push_back([&job, done] {
        job();
        done->set_value();
      });
    }
    cv_.notify_one();
    future.wait();
  }

 private:
  Spawner() {
    std::thread([this] {
      set_thread_name("child-spawner");
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock lock(mu_);
          cv_.wait(lock, [&] { return !jobs_.empty(); });
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
        job();
      }
    }).detach();
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
};

struct ExecFailure {
  int stage;  // 1: chdir, 2: execve, 3: process group or session, 4: parent already gone, 5: terminal
  int err;
};

struct Prepared {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::string cwd;
};

}  // namespace

struct ChildProcess::State {
  pid_t pid = -1;
  int pidfd = -1;
  bool end_group_with_leader = true;
  OutputHandlers handlers;

  std::mutex mu;
  std::condition_variable cv;
  bool reaped = false;
  ExitStatus status;
  bool stderr_done = true;

  std::mutex in_mu;
  std::condition_variable in_cv;
  std::deque<std::string> in_queue;
  bool in_close_requested = false;
  bool in_stopped = true;

  bool signal_locked(int signo, bool group) {
    if (reaped) return false;
    // Unreaped, the pid (and so the group id) cannot have been reused.
    bool ok = false;
    if (pidfd >= 0) ok = pidfd_signal(pidfd, signo);
    if (!ok) ok = ::kill(pid, signo) == 0;
    if (group) ok = (::kill(-pid, signo) == 0) || ok;
    return ok;
  }

  void reap() {
    siginfo_t info{};
    for (;;) {
      int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
      if (rc == 0 || errno != EINTR) break;
    }
    {
      std::lock_guard lock(mu);
      if (end_group_with_leader) ::kill(-pid, SIGKILL);
      int st = 0;
      pid_t r;
      do {
        r = ::waitpid(pid, &st, 0);
      } while (r < 0 && errno == EINTR);
      if (r == pid) {
        if (WIFEXITED(st)) status.code = WEXITSTATUS(st);
        if (WIFSIGNALED(st)) {
          status.signal = WTERMSIG(st);
          status.core_dumped = WCOREDUMP(st);
        }
      }
      reaped = true;
      if (pidfd >= 0) ::close(pidfd);
      pidfd = -1;
    }
    cv.notify_all();
  }

  ExitStatus wait_reaped() {
    std::unique_lock lock(mu);
    cv.wait(lock, [&] { return reaped; });
    return status;
  }

  void write_loop(int fd) {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &block, nullptr);
    for (;;) {
      std::string chunk;
      {
        std::unique_lock lock(in_mu);
        in_cv.wait(lock, [&] { return !in_queue.empty() || in_close_requested; });
        if (in_queue.empty()) break;
        chunk = std::move(in_queue.front());
        in_queue.pop_front();
      }
      const char* p = chunk.data();
      std::size_t left = chunk.size();
      bool failed = false;
      while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
          if (errno == EINTR) continue;
          failed = true;
          break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
      }
      if (failed) {
        // Take the SIGPIPE this write raised, so it never reaches the rest of the process.
        timespec zero{0, 0};
        sigtimedwait(&block, nullptr, &zero);
        break;
      }
    }
    {
      std::lock_guard lock(in_mu);
      in_stopped = true;
      in_queue.clear();
    }
    ::close(fd);
  }

  void read_stdout(int fd, OutputMode mode) {
    bool go_on = true;
    std::string buffer(kReadChunk, '\0');
    LineSplitter splitter(
        [&](std::string&& line) { return handlers.on_stdout ? handlers.on_stdout(std::move(line)) : true; },
        handlers.max_line,
        [&](std::size_t bytes) { return handlers.on_stdout_overlong ? handlers.on_stdout_overlong(bytes) : true; });
    for (;;) {
      ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (mode == OutputMode::Lines) {
        go_on = splitter.feed(buffer.data(), static_cast<std::size_t>(n));
      } else if (handlers.on_stdout) {
        go_on = handlers.on_stdout(std::string(buffer.data(), static_cast<std::size_t>(n)));
      }
      if (!go_on) break;
    }
    if (go_on && mode == OutputMode::Lines) go_on = splitter.finish();
    ::close(fd);
    if (!go_on) return;
    ExitStatus st = wait_reaped();
    {
      // The exit is the last thing reported: let standard error drain first. A stray process
      // outside the group may hold that pipe open, so the wait is bounded.
      std::unique_lock lock(mu);
      cv.wait_for(lock, std::chrono::seconds(2), [&] { return stderr_done; });
    }
    if (handlers.on_exit) handlers.on_exit(st);
  }

  void read_stderr(int fd) {
    std::string buffer(kReadChunk, '\0');
    LineSplitter splitter(
        [&](std::string&& line) {
          if (handlers.on_stderr) handlers.on_stderr(std::move(line));
          return true;
        },
        handlers.max_line, [](std::size_t) { return true; });
    for (;;) {
      ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      splitter.feed(buffer.data(), static_cast<std::size_t>(n));
    }
    splitter.finish();
    ::close(fd);
    {
      std::lock_guard lock(mu);
      stderr_done = true;
    }
    cv.notify_all();
  }
};

ChildProcess::ChildProcess(std::shared_ptr<State> state, bool kill_on_drop)
    : state_(std::move(state)), kill_on_drop_(kill_on_drop) {}

ChildProcess::~ChildProcess() {
  if (kill_on_drop_) kill();
  close_stdin();
}

pid_t ChildProcess::pid() const { return state_->pid; }

bool ChildProcess::write(std::string bytes) {
  {
    std::lock_guard lock(state_->in_mu);
    if (state_->in_stopped || state_->in_close_requested) return false;
    state_->in_queue.push_back(std::move(bytes));
  }
  state_->in_cv.notify_one();
  return true;
}

bool ChildProcess::write_line(std::string line) {
  line.push_back('\n');
  return write(std::move(line));
}

void ChildProcess::close_stdin() {
  {
    std::lock_guard lock(state_->in_mu);
    state_->in_close_requested = true;
  }
  state_->in_cv.notify_one();
}

bool ChildProcess::signal(int signo) {
  std::lock_guard lock(state_->mu);
  return state_->signal_locked(signo, false);
}

bool ChildProcess::signal_group(int signo) {
  std::lock_guard lock(state_->mu);
  return state_->signal_locked(signo, true);
}

int ChildProcess::duplicate_pidfd() const {
  std::lock_guard lock(state_->mu);
  if (state_->reaped || state_->pidfd < 0) return -1;
  return ::fcntl(state_->pidfd, F_DUPFD_CLOEXEC, 3);
}

bool ChildProcess::exited() const {
  std::lock_guard lock(state_->mu);
  return state_->reaped;
}

std::optional<ExitStatus> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mu);
  if (!state_->cv.wait_for(lock, timeout, [&] { return state_->reaped; })) return std::nullopt;
  return state_->status;
}

ExitStatus ChildProcess::wait() { return state_->wait_reaped(); }

Result<std::unique_ptr<ChildProcess>> ChildProcess::spawn(const Command& command, const SpawnOptions& options,
                                                          OutputHandlers handlers) {
  const std::string context = "failed to start " + command.program;
  Prepared prep;
  prep.program = resolve_program(command);
  if (prep.program.empty()) return os_failure(context, ENOENT);
  prep.args.reserve(command.args.size() + 1);
  prep.args.push_back(command.program);
  for (const auto& a : command.args) prep.args.push_back(a);
  prep.env = command.env.to_strings();
  for (auto& a : prep.args) prep.argv.push_back(a.data());
  prep.argv.push_back(nullptr);
  for (auto& e : prep.env) prep.envp.push_back(e.data());
  prep.envp.push_back(nullptr);
  prep.cwd = command.cwd;

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
  int null_fd = -1;
  int tty_fd = -1;
  auto close_all = [&] {
    for (int* fd :
         {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1], &report[0], &report[1], &null_fd, &tty_fd})
      close_fd(*fd);
  };
  const bool on_terminal = options.terminal >= 0;
  const Stdio stdin_mode = on_terminal ? Stdio::Null : options.stdin_mode;
  const Stdio stdout_mode = on_terminal ? Stdio::Null : options.stdout_mode;
  const Stdio stderr_mode = on_terminal ? Stdio::Null : options.stderr_mode;
  // Above the standard three, so the child's dup2 calls cannot clobber it.
  if (on_terminal) tty_fd = ::fcntl(options.terminal, F_DUPFD_CLOEXEC, 3);
  bool need_null = !on_terminal && (stdin_mode == Stdio::Null || stdout_mode == Stdio::Null ||
                                    stderr_mode == Stdio::Null);
  if (need_null) null_fd = lift_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if ((on_terminal && tty_fd < 0) || (need_null && null_fd < 0) || (stdin_mode == Stdio::Pipe && !make_pipe(in)) ||
      (stdout_mode == Stdio::Pipe && !make_pipe(out)) || (stderr_mode == Stdio::Pipe && !make_pipe(err)) ||
      !make_pipe(report)) {
    int e = errno;
    close_all();
    return os_failure(context, e);
  }
  const int child_in = on_terminal ? tty_fd : stdin_mode == Stdio::Pipe ? in[0] : null_fd;
  const int child_out = on_terminal ? tty_fd : stdout_mode == Stdio::Pipe ? out[1] : null_fd;
  const int child_err = on_terminal ? tty_fd : stderr_mode == Stdio::Pipe ? err[1] : null_fd;
  const int death_signal = options.parent_death_signal;
  const int nice_increment = options.nice_increment;

  pid_t pid = -1;
  int fork_errno = 0;
  auto do_fork = [&] {
    const pid_t parent = ::getpid();
    // vfork, not fork: fork copies the page tables of this large, many-threaded process, and every
    // page its threads write afterwards faults and flushes the TLB of every processor, which
    // stalls the window. The child borrows the memory until execve. All signals stay blocked
    // until the child has reset its handlers, so none of ours runs in the child.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid = ::vfork();
    if (pid != 0) {
      if (pid < 0) fork_errno = errno;
      ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
      return;
    }
    // Child: only async-signal-safe calls from here on, and nothing written but its own locals.
    auto fail = [&](int stage) {
      ExecFailure f{stage, errno};
      ssize_t ignored = ::write(report[1], &f, sizeof f);
      (void)ignored;
      ::_exit(127);
    };
    if (on_terminal ? ::setsid() < 0 : ::setpgid(0, 0) != 0) fail(3);
    if (death_signal != 0) {
      ::prctl(PR_SET_PDEATHSIG, death_signal);
      if (::getppid() != parent) {
        errno = ESRCH;
        fail(4);
      }
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(child_in, 0);
    ::dup2(child_out, 1);
    ::dup2(child_err, 2);
    if (on_terminal && ::ioctl(0, TIOCSCTTY, 0) != 0) fail(5);
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    if (nice_increment != 0) {
      errno = 0;
      const int now = ::getpriority(PRIO_PROCESS, 0);
      if (errno == 0) ::setpriority(PRIO_PROCESS, 0, now + nice_increment);
    }
    if (!prep.cwd.empty() && ::chdir(prep.cwd.c_str()) != 0) fail(1);
    ::execve(prep.program.c_str(), prep.argv.data(), prep.envp.data());
    fail(2);
  };
  if (death_signal != 0) {
    Spawner::instance().run(do_fork);
  } else {
    do_fork();
  }
  if (pid < 0) {
    close_all();
    return os_failure(context, fork_errno);
  }
  // Also from here, so the group exists before anyone signals it (a session leader made its own).
  if (!on_terminal) ::setpgid(pid, pid);
  close_fd(report[1]);
  close_fd(in[0]);
  close_fd(out[1]);
  close_fd(err[1]);
  close_fd(null_fd);
  close_fd(tty_fd);

  ExecFailure failure{};
  ssize_t got;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close_fd(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    int st;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    close_all();
    std::string cause = error_text(failure.err);
    if (failure.stage == 1) cause = "cannot enter " + prep.cwd + ": " + cause;
    Failure f(context, cause);
    f.os_error = failure.err;
    return f;
  }

  auto state = std::make_shared<State>();
  state->pid = pid;
  state->pidfd = pidfd_open_compat(pid);
  state->end_group_with_leader = options.end_group_with_leader;
  state->handlers = std::move(handlers);
  state->in_stopped = stdin_mode != Stdio::Pipe;
  state->stderr_done = stderr_mode != Stdio::Pipe;

  auto name = [&](const char* suffix) { return options.thread_prefix + suffix; };
  bool reaper_started = false;
  try {
    std::thread([state, n = name("-reaper"), notify_exit = stdout_mode != Stdio::Pipe] {
      set_thread_name(n);
      state->reap();
      if (notify_exit && state->handlers.on_exit) {
        // As with a piped standard output: standard error is read to its end before the exit.
        {
          std::unique_lock lock(state->mu);
          state->cv.wait_for(lock, std::chrono::seconds(2), [&] { return state->stderr_done; });
        }
        state->handlers.on_exit(state->status);
      }
    }).detach();
    reaper_started = true;
    if (stdin_mode == Stdio::Pipe) {
      int fd = in[1];
      in[1] = -1;
      std::thread([state, fd, n = name("-stdin")] {
        set_thread_name(n);
        state->write_loop(fd);
      }).detach();
    }
    if (stderr_mode == Stdio::Pipe) {
      int fd = err[0];
      err[0] = -1;
      std::thread([state, fd, n = name("-stderr")] {
        set_thread_name(n);
        state->read_stderr(fd);
      }).detach();
    }
    if (stdout_mode == Stdio::Pipe) {
      int fd = out[0];
      out[0] = -1;
      std::thread([state, fd, mode = options.stdout_output, n = name("-stdout")] {
        set_thread_name(n);
        state->read_stdout(fd, mode);
      }).detach();
    }
  } catch (const std::system_error& e) {
    {
      std::lock_guard lock(state->mu);
      state->signal_locked(SIGKILL, true);
    }
    if (!reaper_started) state->reap();
    {
      std::lock_guard lock(state->in_mu);
      state->in_close_requested = true;
    }
    state->in_cv.notify_one();
    close_all();
    return Failure(e.what());
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(state), options.kill_on_drop));
}

}  // namespace qc::process
