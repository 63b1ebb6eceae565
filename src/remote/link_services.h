#pragma once
// How the link's ends are made: the host's server, a client for one linked host, a shell for a
// linked client's terminal and the device calls of one environment, with the waits and limits
// they all run on. The program's module registers the real ones; tests put in their own
// factories or short timings. Nothing here starts on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/result.h"
#include "process/environment.h"
#include "remote/link_timings.h"
#include "remote/remote_client.h"
#include "remote/remote_device_link.h"
#include "remote/remote_server.h"
#include "remote/remote_shell.h"

class QObject;

namespace qc::jobs {
class Jobs;
}

namespace qc::remote {

// A terminal_open as the host carries it out: the folder it chose, the size and the client's
// number for the terminal.
struct ShellRequest {
  std::string folder;
  std::uint16_t columns = 0;
  std::uint16_t lines = 0;
  std::uint64_t terminal = 0;
};

// What a shell needs of its client: the server's peer for that client.
std::shared_ptr<ShellClient> shell_client(RemotePeer peer);

class LinkServices {
 public:
  struct Factories {
    std::function<Result<std::unique_ptr<RemoteServer>>(RemoteServerOptions, QObject* receiver,
                                                        RemoteServer::EventHandler)>
        server;
    std::function<std::unique_ptr<RemoteClient>(RemoteClientOptions, QObject* receiver, RemoteClient::EventHandler)>
        client;
    std::function<Result<std::unique_ptr<RemoteShell>>(const ShellRequest&, std::shared_ptr<ShellClient>)> shell;
    std::function<std::shared_ptr<RemoteDeviceLink>(std::string label, RemoteDeviceLink::Outgoing,
                                                    std::chrono::milliseconds reply_timeout)>
        device_link;
  };
  // The real ends. Shells start from `shell_env` and are closed on `jobs`, which must outlive
  // them; without jobs no shell opens.
  static Factories standard(jobs::Jobs* jobs, process::Environment shell_env = process::Environment::current());

  explicit LinkServices(Factories factories, LinkTimings timings = {}, LinkLimits limits = {});

  const LinkTimings& timings() const { return timings_; }
  const LinkLimits& limits() const { return limits_; }

  // Listens on `port` (0: the system picks one) for clients with `key`; `host_name` is what the
  // welcome says, `hub` where linked machines' device screens are relayed. The failure is the
  // system's text.
  Result<std::unique_ptr<RemoteServer>> start_server(std::uint16_t port, std::string key, std::string host_name,
                                                     QObject* receiver, RemoteServer::EventHandler on_event,
                                                     device_proxy::LocalHub hub = {}) const;
  // Starts a client for the host at `address` (as saved) with its `key`; `name` is this machine's.
  std::unique_ptr<RemoteClient> connect(std::string address, std::string key, std::string name, QObject* receiver,
                                        RemoteClient::EventHandler on_event) const;
  // A shell for the client behind `peer`; its output and exit go to that client only.
  Result<std::unique_ptr<RemoteShell>> open_shell(const ShellRequest& request, RemotePeer peer) const;
  // The device calls of one environment, sent through its client's queue.
  std::shared_ptr<RemoteDeviceLink> device_link(std::string label, RemoteClientSender sender) const;

 private:
  Factories factories_;
  LinkTimings timings_;
  LinkLimits limits_;
};

}  // namespace qc::remote
