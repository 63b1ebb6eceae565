#include "remote/link_services.h"

#include <utility>

namespace qc::remote {

namespace {

class PeerShellClient final : public ShellClient {
 public:
  explicit PeerShellClient(RemotePeer peer) : peer_(std::move(peer)) {}
  void send(ServerMessage message) override { peer_.send(message); }
  std::size_t queued_bytes() const override { return peer_.queued_bytes(); }

 private:
  RemotePeer peer_;
};

}  // namespace

std::shared_ptr<ShellClient> shell_client(RemotePeer peer) { return std::make_shared<PeerShellClient>(std::move(peer)); }

LinkServices::Factories LinkServices::standard(jobs::Jobs* jobs, process::Environment shell_env) {
  Factories f;
  f.server = [](RemoteServerOptions options, QObject* receiver, RemoteServer::EventHandler on_event) {
    return RemoteServer::start(std::move(options), receiver, std::move(on_event));
  };
  f.client = [](RemoteClientOptions options, QObject* receiver, RemoteClient::EventHandler on_event) {
    return RemoteClient::connect(std::move(options), receiver, std::move(on_event));
  };
  f.shell = [jobs, env = std::move(shell_env)](const ShellRequest& request,
                                               std::shared_ptr<ShellClient> client) -> Result<std::unique_ptr<RemoteShell>> {
    if (!jobs) return Failure("no background jobs to close shells on");
    return RemoteShell::open(request.folder, request.columns, request.lines, std::move(client), request.terminal,
                             *jobs, env);
  };
  f.device_link = [](std::string label, RemoteDeviceLink::Outgoing outgoing, std::chrono::milliseconds timeout) {
    return std::make_shared<RemoteDeviceLink>(std::move(label), std::move(outgoing), timeout);
  };
  return f;
}

LinkServices::LinkServices(Factories factories, LinkTimings timings, LinkLimits limits)
    : factories_(std::move(factories)), timings_(timings), limits_(limits) {}

Result<std::unique_ptr<RemoteServer>> LinkServices::start_server(std::uint16_t port, std::string key,
                                                                 std::string host_name, QObject* receiver,
                                                                 RemoteServer::EventHandler on_event,
                                                                 device_proxy::LocalHub hub) const {
  if (!factories_.server) return Failure("the link server is not available");
  RemoteServerOptions options;
  options.port = port;
  options.key = std::move(key);
  options.host_name = std::move(host_name);
  options.timings = timings_;
  options.limits = limits_;
  options.local_hub = std::move(hub);
  return factories_.server(std::move(options), receiver, std::move(on_event));
}

std::unique_ptr<RemoteClient> LinkServices::connect(std::string address, std::string key, std::string name,
                                                    QObject* receiver, RemoteClient::EventHandler on_event) const {
  if (!factories_.client) return nullptr;
  RemoteClientOptions options;
  options.address = std::move(address);
  options.key = std::move(key);
  options.name = std::move(name);
  options.timings = timings_;
  options.limits = limits_;
  return factories_.client(std::move(options), receiver, std::move(on_event));
}

Result<std::unique_ptr<RemoteShell>> LinkServices::open_shell(const ShellRequest& request, RemotePeer peer) const {
  if (!factories_.shell) return Failure("shells are not available");
  return factories_.shell(request, shell_client(std::move(peer)));
}

std::shared_ptr<RemoteDeviceLink> LinkServices::device_link(std::string label, RemoteClientSender sender) const {
  if (!factories_.device_link) return nullptr;
  return factories_.device_link(std::move(label), [sender = std::move(sender)](ClientMessage m) { sender.send(m); },
                                timings_.device_reply);
}

}  // namespace qc::remote
