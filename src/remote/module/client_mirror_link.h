#pragma once
// A link client as its environment's mirror threads see it: what they send goes into the
// client's queue, and whether the host welcomed the connection is what the environment's pump
// last learnt from the client's events.

#include <atomic>
#include <string>
#include <utility>

#include "remote/remote_client.h"
#include "session/remote_thread_link.h"

namespace qc::remote {

class ClientMirrorLink final : public MirrorLink {
 public:
  ClientMirrorLink(std::string label, RemoteClientSender sender)
      : label_(std::move(label)), sender_(std::move(sender)) {}

  bool welcomed() const override { return welcomed_.load(); }
  std::string label() const override { return label_; }
  void send(const ClientMessage& message) override { sender_.send(message); }

  // `Connected` (true); `Connecting`, `Failed` or `Denied` (false).
  void set_welcomed(bool welcomed) { welcomed_.store(welcomed); }

 private:
  const std::string label_;
  RemoteClientSender sender_;
  std::atomic<bool> welcomed_{false};
};

}  // namespace qc::remote
