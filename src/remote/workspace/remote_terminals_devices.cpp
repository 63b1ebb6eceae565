// The host's shells and devices as this machine sees them: terminal output and exits routed to
// their views, one device link per environment, the host's device state kept for the panel.
#include "remote/link_address.h"
#include "remote/workspace/linked_devices.h"
#include "remote/workspace/remote_workspace.h"
#include "session/session.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/workspace.h"

namespace qc::remote {

namespace {

// Sends through the environment's client, for a terminal no view shows any more.
class EnvironmentSender final : public MirrorLink {
 public:
  EnvironmentSender(const RemoteWorkspace& owner, std::string environment)
      : owner_(owner), environment_(std::move(environment)) {}
  bool welcomed() const override { return true; }
  std::string label() const override { return owner_.environment_label(environment_); }
  void send(const ClientMessage& message) override { owner_.send_to_environment(environment_, message); }

 private:
  const RemoteWorkspace& owner_;
  std::string environment_;
};

}  // namespace

std::shared_ptr<RemoteDeviceLink> RemoteWorkspace::device_link(const std::string& environment) {
  if (auto it = device_links_.find(environment); it != device_links_.end()) return it->second;
  const RemoteEnvironment* e = find_environment(environment);
  if (!e || !e->client) return nullptr;
  auto made = link_.device_link(remote::environment_label(e->host), e->client->sender());
  if (!made) return nullptr;
  made->set_hub_access({normalize_link_address(e->host.address), e->host.key});
  made->set_welcomed(e->state == EnvironmentState::Connected);
  made->watch();
  device_links_[environment] = made;
  return made;
}

void RemoteWorkspace::apply_terminal_output(const std::string& environment, const ServerTerminalOutput& output) {
  EnvironmentSender sender(*this, environment);
  if (terminals_) {
    terminals_->output(environment, output.terminal, output.data, sender);
    return;
  }
  sender.send(ClientMessage{ClientTerminalClose{output.terminal}});
}

void RemoteWorkspace::apply_terminal_exited(const std::string& environment, const ServerTerminalExited& exited) {
  if (terminals_) terminals_->exited(environment, exited.terminal, exited.error);
}

void RemoteWorkspace::apply_device_reply(const std::string& environment, const ServerDeviceReply& reply) {
  if (auto link = device_link(environment)) link->deliver_reply(reply);
}

void RemoteWorkspace::apply_device_state(const std::string& environment, const ServerDeviceState& state) {
  linked_devices_->store(environment, state.state, environment_label(environment));
  if (workspace_) emit workspace_->changed();
}

void RemoteWorkspace::apply_device_opened(const std::string& environment, const ServerDeviceOpened& opened) {
  Session* s = find_remote_session(environment, opened.thread);
  if (!s || !device_events_) return;
  device_events_->device_opened(s->id, opened.device);
  if (workspace_) emit workspace_->changed();
}

void RemoteWorkspace::apply_device_closed(const std::string& environment, const ServerDeviceClosed& closed) {
  Session* s = find_remote_session(environment, closed.thread);
  if (!s || !device_events_) return;
  device_events_->device_closed(s->id, closed.device);
}

}  // namespace qc::remote
