#include "ui/device/device_backend.h"

#include "device/host/device_host.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/device_support.h"
#include "json/json.h"
#include "remote/remote_device_link.h"

namespace qc::ui {

std::optional<std::string> DeviceBackend::host_id() const {
  if (!linked_) return std::nullopt;
  return linked_->host_id;
}

std::string DeviceBackend::label() const { return linked_ ? linked_->label : std::string(device::kLocalHostLabel); }

remote::DeviceCall DeviceBackend::open_call(const std::string& thread, const std::string& device, bool boot) {
  return {remote::DeviceCall::Open{thread, device, boot}};
}

remote::DeviceCall DeviceBackend::close_call(const std::string& thread, const std::optional<std::string>& device,
                                             bool shutdown) {
  return {remote::DeviceCall::Close{thread, device, shutdown}};
}

remote::DeviceCall DeviceBackend::configure_call(const DeviceConfiguration& values) {
  return {remote::DeviceCall::Configure{values.device_support, values.agent_access, values.setup_completed}};
}

Result<device::DeviceSession> read_open_reply(const std::string& label, const Result<json::Value>& reply) {
  if (!reply) return reply.error();
  auto session = device::DeviceSession::deserialize(reply.value());
  if (!session) return Failure("Unreadable answer from " + label + ": " + session.error().text());
  // A machine names itself "local" in its own records; any other id is not the machine asked.
  if (session.value().host_id != device::kLocalHostId)
    return Failure("Unreadable answer from " + label + ": unknown host id \"" + session.value().host_id + "\"");
  return session;
}

remote::DeviceReply DeviceBackend::linked_call(remote::DeviceCall call) const {
  // A thread whose environment went has nothing to ask.
  if (!linked_->link) return Failure(linked_->label + " isn't connected.");
  return linked_->link->call(std::move(call));
}

void DeviceBackend::list() const {
  if (linked_) {
    (void)linked_call({remote::DeviceCall::List{}});
    return;
  }
  if (local_.host) (void)device::refresh_device_support(*local_.host);
}

Result<device::DeviceSession> DeviceBackend::open(const std::string& thread, const std::string& device,
                                                  bool boot) const {
  if (linked_) return read_open_reply(linked_->label, linked_call(open_call(thread, device, boot)));
  if (!local_.host) return Failure("Device support isn't available.");
  auto session = device::open_device(*local_.host, thread, device, boot);
  if (!session) return Failure(session.error().text());
  return session;
}

Result<void> DeviceBackend::close(const std::string& thread, const std::optional<std::string>& device,
                                  bool shutdown) const {
  if (linked_) {
    auto reply = linked_call(close_call(thread, device, shutdown));
    if (!reply) return reply.error();
    return {};
  }
  if (!local_.host) return {};
  auto closed = device::close_device_local(*local_.host, thread, device, shutdown);
  if (!closed) return Failure(closed.error().text());
  return {};
}

void DeviceBackend::retry() const {
  if (linked_) {
    (void)linked_call({remote::DeviceCall::Retry{}});
    return;
  }
  if (local_.host) (void)device::retry_device_support(*local_.host);
}

Result<void> DeviceBackend::configure(const DeviceConfiguration& values) const {
  if (linked_) {
    auto reply = linked_call(configure_call(values));
    if (!reply) return reply.error();
    return {};
  }
  if (!local_.host) return {};
  auto state = device::apply_device_configuration(*local_.host, values.agent_access);
  if (!state) return Failure(state.error().text());
  return {};
}

void DeviceBackend::configure_in_background(QObject* receiver, DeviceConfiguration values,
                                            std::function<void(std::optional<std::string>)> done) const {
  // The settings have one writer, on this thread; the job applies what was stored.
  if (!linked_ && local_.store) local_.store(values);
  run("device-configure", receiver,
      [values](const DeviceBackend& b) -> std::optional<std::string> {
        auto r = b.configure(values);
        if (!r) return r.error().text();
        return std::nullopt;
      },
      std::move(done));
}

}  // namespace qc::ui
