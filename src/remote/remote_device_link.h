#pragma once
// The client side of device calls to one linked host: request numbers, the calls waiting for
// their replies, and the wait itself. A call blocks its own thread (a `jobs.run_long` one, never
// the pool's or the UI's) until the reply, the link's drop or the time limit. The host drops
// replies for a client that went away, so a drop fails every waiting call at once, and a call
// made while the link is not welcomed fails at once: its message would be discarded.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/result.h"
#include "json/json.h"
#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"

class QObject;

namespace qc::jobs {
class Jobs;
}

namespace qc::remote {

// A device_reply's answer: its value (null included), or its error text.
using DeviceReply = Result<json::Value>;

// The error when the host sent one, else the value, null when it sent none.
DeviceReply device_reply_answer(const ServerDeviceReply& reply);

// Where a device screen reaches the host's device hub: the host's link port (its address
// normalised with the default port), below "/device-hub", with the link key as bearer token.
struct DeviceHubAccess {
  static constexpr const char* kPathPrefix = "/device-hub";
  std::string address;  // host:port
  std::string key;
  bool operator==(const DeviceHubAccess&) const = default;
};

class RemoteDeviceLink {
 public:
  static constexpr std::chrono::seconds kReplyTimeout{240};

  // Queues one message on the environment's link; never fails visibly.
  using Outgoing = std::function<void(ClientMessage)>;

  // `label`: the environment's name as the user knows it, for the failure text.
  RemoteDeviceLink(std::string label, Outgoing outgoing, std::chrono::milliseconds timeout = kReplyTimeout);
  RemoteDeviceLink(const RemoteDeviceLink&) = delete;
  RemoteDeviceLink& operator=(const RemoteDeviceLink&) = delete;

  // "{label} didn't answer. Its Quorline Rido may be too old for devices, or the connection dropped."
  std::string no_answer_text() const;

  // Sends the call as the device message {request, call} with the next request number (1 first)
  // and waits for its reply. Blocking: on a thread of its own, never the pool's or the UI's.
  DeviceReply call(DeviceCall call);
  // The same on a long job's thread; `done` gets the reply on the receiver's thread.
  static void call_in_background(jobs::Jobs& jobs, std::shared_ptr<RemoteDeviceLink> link, QObject* receiver,
                                 DeviceCall call, std::function<void(DeviceReply)> done);
  // The watch, numbered 0: the host answers with device_state messages, not a reply.
  void watch();

  // A device_reply from the host, on the link's receiving thread; a number no call waits for is
  // dropped. Never blocks.
  void deliver_reply(const ServerDeviceReply& reply);
  void deliver_reply(std::uint64_t request, DeviceReply reply);

  // The host welcomed the link (true), or the link dropped or failed (false): every waiting call
  // then fails at once, and calls fail at once until the next welcome.
  void set_welcomed(bool welcomed);
  bool welcomed() const;

  // The saved host's address and key, given by whoever made the link.
  void set_hub_access(DeviceHubAccess access);
  // None while the host has not welcomed the link (nothing could answer there); only reads.
  std::optional<DeviceHubAccess> hub_access() const;

  // Calls waiting for their replies.
  std::size_t waiting() const;

 private:
  struct Slot {
    std::mutex mu;
    std::condition_variable ready;
    std::optional<DeviceReply> reply;
    bool dropped = false;
  };
  static void fill(Slot& slot, std::optional<DeviceReply> reply);

  const std::string label_;
  const Outgoing outgoing_;
  const std::chrono::milliseconds timeout_;
  mutable std::mutex mu_;  // guards the fields below; never held while a reply is handed over
  std::unordered_map<std::uint64_t, std::shared_ptr<Slot>> pending_;
  std::uint64_t next_request_ = 1;
  bool welcomed_ = false;
  std::optional<DeviceHubAccess> hub_;
};

}  // namespace qc::remote
