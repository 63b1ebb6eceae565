#include "remote/remote_shell.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <atomic>
#include <utility>

#include "jobs/jobs.h"

namespace qc::remote {

namespace {
constexpr std::uint16_t kCellWidth = 8;
constexpr std::uint16_t kCellHeight = 17;
}  // namespace

terminal::WindowSize shell_window_size(std::uint16_t columns, std::uint16_t lines) {
  terminal::WindowSize size;
  size.lines = std::max<std::uint16_t>(lines, 1);
  size.columns = std::max<std::uint16_t>(columns, 2);
  size.cell_width = kCellWidth;
  size.cell_height = kCellHeight;
  return size;
}

// The reader's side: the stop flag is set before the shell is hung up, so a reader that sees
// the end because of a close stays silent.
class RemoteShell::Output final : public terminal::RawOutput {
 public:
  Output(std::shared_ptr<ShellClient> client, std::uint64_t terminal)
      : client_(std::move(client)), terminal_(terminal) {}

  void output(std::string_view bytes) override {
    if (stopped_.load()) return;
    const QByteArray encoded = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    client_->send(ServerMessage{ServerMessage::TerminalOutput{
        terminal_, std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()))}});
  }
  bool accepting() const override { return stopped_.load() || client_->queued_bytes() <= kMaxQueuedBytes; }
  void exited() override {
    if (!stopped_.load()) client_->send(ServerMessage{ServerMessage::TerminalExited{terminal_, std::nullopt}});
  }
  void stop() { stopped_.store(true); }

 private:
  std::shared_ptr<ShellClient> client_;
  const std::uint64_t terminal_;
  std::atomic<bool> stopped_{false};
};

Result<std::unique_ptr<RemoteShell>> RemoteShell::open(const std::string& folder, std::uint16_t columns,
                                                       std::uint16_t lines, std::shared_ptr<ShellClient> client,
                                                       std::uint64_t terminal, jobs::Jobs& jobs,
                                                       const process::Environment& env) {
  terminal::PtyOptions options = terminal::pty_options(folder, env);
  options.reader_name = "remote-shell";
  auto output = std::make_shared<Output>(std::move(client), terminal);
  auto backend = terminal::PtyBackend::spawn_raw(options, shell_window_size(columns, lines), output);
  if (!backend) return backend.error();
  return std::unique_ptr<RemoteShell>(new RemoteShell(std::move(*backend), std::move(output), jobs));
}

RemoteShell::RemoteShell(std::unique_ptr<terminal::PtyBackend> backend, std::shared_ptr<Output> output,
                         jobs::Jobs& jobs)
    : backend_(std::move(backend)), output_(std::move(output)), jobs_(jobs) {}

RemoteShell::~RemoteShell() {
  output_->stop();
  // The drop writes what was typed before, then hangs the shell up and reaps it, which may take
  // the hang-up's grace.
  auto closing = std::make_shared<std::unique_ptr<terminal::PtyBackend>>(std::move(backend_));
  jobs_.run_long("remote-shell-close", [closing] { closing->reset(); });
}

void RemoteShell::write(std::string bytes) { backend_->write(std::move(bytes)); }

void RemoteShell::resize(std::uint16_t columns, std::uint16_t lines) {
  backend_->resize(shell_window_size(columns, lines));
}

pid_t RemoteShell::shell_pid() const { return backend_->shell_pid(); }

}  // namespace qc::remote
