#include "remote/remote_device_link.h"

#include <utility>
#include <vector>

#include "jobs/jobs.h"

namespace qc::remote {

DeviceReply device_reply_answer(const ServerDeviceReply& reply) {
  if (reply.error) return Failure(*reply.error);
  return reply.ok ? *reply.ok : json::Value();
}

RemoteDeviceLink::RemoteDeviceLink(std::string label, Outgoing outgoing, std::chrono::milliseconds timeout)
    : label_(std::move(label)), outgoing_(std::move(outgoing)), timeout_(timeout) {}

std::string RemoteDeviceLink::no_answer_text() const {
  return label_ + " didn't answer. Its Quorline Rido may be too old for devices, or the connection dropped.";
}

void RemoteDeviceLink::fill(Slot& slot, std::optional<DeviceReply> reply) {
  {
    std::lock_guard lock(slot.mu);
    if (reply) slot.reply = std::move(reply);
    else slot.dropped = true;
  }
  slot.ready.notify_all();
}

void RemoteDeviceLink::watch() { outgoing_(ClientMessage{ClientMessage::Device{0, DeviceCall{DeviceCall::Watch{}}}}); }

void RemoteDeviceLink::call_in_background(jobs::Jobs& jobs, std::shared_ptr<RemoteDeviceLink> link,
                                          QObject* receiver, DeviceCall call,
                                          std::function<void(DeviceReply)> done) {
  jobs.run_long(
      "remote-device-call", receiver, [link = std::move(link), call = std::move(call)] { return link->call(call); },
      std::move(done));
}

DeviceReply RemoteDeviceLink::call(DeviceCall call) {
  auto slot = std::make_shared<Slot>();
  std::uint64_t request = 0;
  {
    std::lock_guard lock(mu_);
    if (!welcomed_) return Failure(no_answer_text());
    request = next_request_++;
    pending_[request] = slot;  // a slot already there is dropped
  }
  outgoing_(ClientMessage{ClientMessage::Device{request, std::move(call)}});
  std::optional<DeviceReply> reply;
  {
    std::unique_lock lock(slot->mu);
    slot->ready.wait_for(lock, timeout_, [&] { return slot->reply.has_value() || slot->dropped; });
    reply = std::move(slot->reply);
  }
  {
    std::lock_guard lock(mu_);
    if (auto it = pending_.find(request); it != pending_.end() && it->second == slot) pending_.erase(it);
  }
  if (reply) return std::move(*reply);
  return Failure(no_answer_text());
}

void RemoteDeviceLink::deliver_reply(const ServerDeviceReply& reply) {
  deliver_reply(reply.request, device_reply_answer(reply));
}

void RemoteDeviceLink::deliver_reply(std::uint64_t request, DeviceReply reply) {
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard lock(mu_);
    auto it = pending_.find(request);
    if (it == pending_.end()) return;
    slot = std::move(it->second);
    pending_.erase(it);
  }
  fill(*slot, std::move(reply));
}

void RemoteDeviceLink::set_welcomed(bool welcomed) {
  std::vector<std::shared_ptr<Slot>> dropped;
  {
    std::lock_guard lock(mu_);
    welcomed_ = welcomed;
    if (welcomed) return;
    for (auto& [request, slot] : pending_) dropped.push_back(std::move(slot));
    pending_.clear();
  }
  for (auto& slot : dropped) fill(*slot, std::nullopt);
}

bool RemoteDeviceLink::welcomed() const {
  std::lock_guard lock(mu_);
  return welcomed_;
}

void RemoteDeviceLink::set_hub_access(DeviceHubAccess access) {
  std::lock_guard lock(mu_);
  hub_ = std::move(access);
}

std::optional<DeviceHubAccess> RemoteDeviceLink::hub_access() const {
  std::lock_guard lock(mu_);
  if (!welcomed_) return std::nullopt;
  return hub_;
}

std::size_t RemoteDeviceLink::waiting() const {
  std::lock_guard lock(mu_);
  return pending_.size();
}

}  // namespace qc::remote
