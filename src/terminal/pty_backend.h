#pragma once
// A local shell on a pseudo-terminal. The shell is started by the process module's spawner on its
// own session with the slave as controlling terminal (never forkpty, which would copy this large
// process and leave the master open in every later child). One "PTY reader" thread per terminal
// polls the master, an eventfd (input, resize, shutdown) and the shell's pidfd; it parses at most
// 64 KiB per hold of the terminal's lock, writes queued input without blocking, and wakes the UI
// through a batch channel. Dropping the back end joins that thread, closes the master, sends
// SIGHUP to the shell's group and to the foreground job's, kills them after a short grace and
// reaps the shell.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/result.h"
#include "process/batch_channel.h"
#include "process/child_process.h"
#include "process/environment.h"
#include "terminal/terminal_backend.h"
#include "terminal/terminal_core.h"

namespace qc::terminal {

// Lines, columns and the cell's pixel size, as the pseudo-terminal takes them.
struct WindowSize {
  std::uint16_t lines = 24;
  std::uint16_t columns = 80;
  std::uint16_t cell_width = 7;
  std::uint16_t cell_height = 17;
  // The grid's width as drawn (columns × the unrounded cell width): what the pixel size reports
  // and the pseudo-terminal's pixel width say; 0 for columns × `cell_width`.
  std::uint16_t text_width = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
// Clamps to what the pseudo-terminal can hold; the cell width is rounded, the text width is not
// until it is multiplied out.
WindowSize window_size(unsigned columns, unsigned lines, float cell_width_px, unsigned cell_height_px = 17);

struct PtyOptions {
  std::string shell;
  std::string working_directory;
  process::Environment env;
  // The name of the reader thread.
  std::string reader_name = "PTY reader";
};

// Where a shell's output goes when its screen is drawn on another machine: the bytes as read,
// not parsed here. Called on the reader thread.
class RawOutput {
 public:
  virtual ~RawOutput() = default;
  // At most `PtyBackend::kParseChunk` bytes, in the order read.
  virtual void output(std::string_view bytes) = 0;
  // False while the output waits to go out elsewhere: the reader leaves the shell's output in the
  // pseudo-terminal (the shell then blocks on its writes) and looks again shortly.
  virtual bool accepting() const { return true; }
  // The shell ended by itself, once, after its last output; never when the back end was dropped.
  virtual void exited() = 0;
};

// `$SHELL` when it is absolute and executable, else the user's passwd entry, else /bin/sh.
std::string default_shell(const process::Environment& env);
// The user's shell in `working_directory`, with TERM, COLORTERM and TERM_PROGRAM added to `base`.
PtyOptions pty_options(const std::string& working_directory,
                       const process::Environment& base = process::Environment::current());

// "Couldn't start the shell: " and the reason.
std::string start_failure_message(const Failure& failure);

class PtyBackend final : public TerminalBackend {
 public:
  using EventHandler = std::function<void(std::vector<TerminalEvent>&& batch)>;
  // Reads are parsed in pieces of at most this many bytes, each under one hold of the lock.
  static constexpr std::size_t kParseChunk = 64 * 1024;

  // Opens the pseudo-terminal and starts the shell; the terminal gets `size`. `on_events` runs on
  // the calling thread with each batch (a wake-up after output, clipboard stores, the exit once).
  static Result<std::unique_ptr<PtyBackend>> spawn(const PtyOptions& options, WindowSize size,
                                                   EventHandler on_events);
  // The same spawn, the output handed to `output` instead: there is no grid (`terminal()` is null).
  static Result<std::unique_ptr<PtyBackend>> spawn_raw(const PtyOptions& options, WindowSize size,
                                                       std::shared_ptr<RawOutput> output);
  ~PtyBackend() override;
  PtyBackend(const PtyBackend&) = delete;
  PtyBackend& operator=(const PtyBackend&) = delete;

  const std::shared_ptr<SharedTerminal>& terminal() const override { return terminal_; }
  void write(std::string bytes) override;
  void resize(WindowSize size) override;
  // Sends the shell's group and the foreground job's their hang-up now; the drop that follows
  // closes the terminal, kills what is left after a short grace and reaps.
  void hang_up() override;
  pid_t shell_pid() const;
  // The foreground job's process group when it is not the shell's; -1 otherwise.
  pid_t foreground_job() const;

 private:
  PtyBackend() = default;
  static Result<std::unique_ptr<PtyBackend>> start(const PtyOptions& options, WindowSize size, EventHandler on_events,
                                                   std::shared_ptr<RawOutput> raw);
  void run();
  void wake();
  bool read_output(std::size_t* got = nullptr);
  void report_exited();
  void flush_writes();
  void send_events(std::vector<TerminalEvent> events, bool output);

  std::shared_ptr<SharedTerminal> terminal_;
  std::shared_ptr<RawOutput> raw_;
  std::unique_ptr<process::BatchReceiver<TerminalEvent>> receiver_;
  std::shared_ptr<process::BatchSender<TerminalEvent>> sender_;
  std::unique_ptr<process::ChildProcess> child_;
  int master_ = -1;
  int event_fd_ = -1;
  int pidfd_ = -1;
  std::thread reader_;

  std::mutex mu_;  // guards the fields below
  std::deque<std::string> pending_input_;
  std::optional<WindowSize> pending_size_;
  bool shutdown_ = false;

  // Reader thread only.
  std::string writing_;
  std::vector<char> buffer_;
  bool exited_ = false;
  // One wake-up waits for the UI at a time.
  std::atomic<bool> wake_queued_{false};
};

}  // namespace qc::terminal
