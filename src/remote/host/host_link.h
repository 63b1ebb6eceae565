#pragma once
// What the host's request handling and publishing need of the link server: whether it runs, and
// sending to one client or to every welcomed client. The workspace's link side fills it over its
// RemoteServer; tests give their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "remote/protocol/server_message.h"
#include "remote/remote_shell.h"

namespace qc::remote {

class RemoteServer;

class HostLink {
 public:
  virtual ~HostLink() = default;
  // The server is set; replies and shells go nowhere otherwise.
  virtual bool running() const = 0;
  // Queues to that client only; a departed client drops it.
  virtual void send(std::uint64_t client, const ServerMessage& message) = 0;
  virtual void send_text(std::uint64_t client, std::string text) = 0;
  virtual void broadcast_text(const std::string& text) = 0;
  // Safe to call from any thread (shells, device jobs); null while the server is stopped.
  virtual std::shared_ptr<ShellClient> peer(std::uint64_t client) = 0;
};

// Over the workspace's server, which may be restarted or dropped: `server` gives the current one
// or null.
class ServerHostLink final : public HostLink {
 public:
  explicit ServerHostLink(std::function<RemoteServer*()> server) : server_(std::move(server)) {}
  bool running() const override;
  void send(std::uint64_t client, const ServerMessage& message) override;
  void send_text(std::uint64_t client, std::string text) override;
  void broadcast_text(const std::string& text) override;
  std::shared_ptr<ShellClient> peer(std::uint64_t client) override;

 private:
  std::function<RemoteServer*()> server_;
};

}  // namespace qc::remote
