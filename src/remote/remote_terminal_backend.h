#pragma once
// A terminal whose shell runs on a linked host: the host's output is fed into the grid here
// (`feed`), typed bytes go out as terminal_input, size changes as terminal_resize, and dropping
// the back end sends terminal_close.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "remote/protocol/client_message.h"
#include "terminal/pty_backend.h"
#include "terminal/terminal_backend.h"

namespace qc::remote {

// Queues one message on the link of the environment the shell runs in.
using TerminalLink = std::function<void(ClientMessage)>;

class RemoteTerminalBackend final : public terminal::TerminalBackend {
 public:
  RemoteTerminalBackend(TerminalLink link, std::uint64_t terminal, terminal::WindowSize size);
  ~RemoteTerminalBackend() override;
  RemoteTerminalBackend(const RemoteTerminalBackend&) = delete;
  RemoteTerminalBackend& operator=(const RemoteTerminalBackend&) = delete;

  const std::shared_ptr<terminal::SharedTerminal>& terminal() const override { return terminal_; }
  void write(std::string bytes) override;
  // The host hears of a change of lines or columns only; a new cell size is this machine's own.
  void resize(terminal::WindowSize size) override;

  std::uint64_t number() const { return number_; }

 private:
  TerminalLink link_;
  const std::uint64_t number_;
  std::shared_ptr<terminal::SharedTerminal> terminal_;
  std::uint16_t columns_;
  std::uint16_t lines_;
};

}  // namespace qc::remote
