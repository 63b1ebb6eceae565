#include "remote/host/remote_host.h"

#include "remote/host/host_state.h"

namespace qc::remote {

class ClientRequests {};
class HostPublisher {};

RemoteHostServices RemoteHostServices::defaults() { return {}; }

RemoteHost::RemoteHost(Workspace& workspace, jobs::Jobs&, HostLink&, HostDevices&, RemoteHostServices,
                       QObject* parent)
    : QObject(parent), workspace_(workspace), state_(std::make_unique<HostState>()) {}
RemoteHost::~RemoteHost() = default;

void RemoteHost::client_connected(std::uint64_t) {}
void RemoteHost::handle(std::uint64_t, ClientMessage) {}
void RemoteHost::client_disconnected(std::uint64_t) {}
void RemoteHost::server_started() {}
void RemoteHost::server_stopped() {}
void RemoteHost::publish() {}
ServerState RemoteHost::state() const { return {}; }
void RemoteHost::device_state_changed(const json::Value&) {}
void RemoteHost::device_opened(const std::string&, const json::Value&) {}
void RemoteHost::device_closed(const std::string&, const std::optional<std::string>&) {}
void RemoteHost::thread_made(Session&) {}
void RemoteHost::thread_changed(Session&) {}
void RemoteHost::thread_removed(Session&) {}
const HostState& RemoteHost::host_state() const { return *state_; }

}  // namespace qc::remote
