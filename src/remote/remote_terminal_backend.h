#pragma once
// A terminal whose shell runs on a linked host: the host's output is fed into the grid here
// (`feed`), typed bytes go out as terminal_input, size changes as terminal_resize, and dropping
// the back end sends terminal_close.

#include <cstdint>
#include <memory>
#include <string>

#include "terminal/pty_backend.h"
#include "terminal/terminal_backend.h"

namespace qc::remote {

// What a remote terminal needs of its environment's link; each call queues one message.
class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  // `data`: the bytes in standard base64.
  virtual void send_terminal_input(std::uint64_t terminal, std::string data) = 0;
  virtual void send_terminal_resize(std::uint64_t terminal, std::uint16_t columns, std::uint16_t lines) = 0;
  virtual void send_terminal_close(std::uint64_t terminal) = 0;
};

class RemoteTerminalBackend final : public terminal::TerminalBackend {
 public:
  RemoteTerminalBackend(std::shared_ptr<TerminalLink> link, std::uint64_t terminal, terminal::WindowSize size);
  ~RemoteTerminalBackend() override;
  RemoteTerminalBackend(const RemoteTerminalBackend&) = delete;
  RemoteTerminalBackend& operator=(const RemoteTerminalBackend&) = delete;

  const std::shared_ptr<terminal::SharedTerminal>& terminal() const override { return terminal_; }
  void write(std::string bytes) override;
  // The host hears of a change of lines or columns only; a new cell size is this machine's own.
  void resize(terminal::WindowSize size) override;

  std::uint64_t number() const { return number_; }

 private:
  std::shared_ptr<TerminalLink> link_;
  const std::uint64_t number_;
  std::shared_ptr<terminal::SharedTerminal> terminal_;
  std::uint16_t columns_;
  std::uint16_t lines_;
};

}  // namespace qc::remote
