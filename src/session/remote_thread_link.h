#pragma once
// The binding of a mirror thread to its thread on a linked machine, and the link client it speaks
// through. The workspace makes both; a mirror's commands and its applier read and change them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/protocol/thread_action.h"

namespace qc::remote {
struct ClientMessage;
}

namespace qc {

// One environment's link client as its mirror threads see it.
class MirrorLink {
 public:
  virtual ~MirrorLink() = default;
  // The host welcomed this connection: what is sent now reaches it.
  virtual bool welcomed() const = 0;
  // The environment's name as the user sees it.
  virtual std::string label() const = 0;
  // Queues one message for the link's writer.
  virtual void send(const remote::ClientMessage& message) = 0;
};

struct RemoteThreadLink {
  // Bound: the host thread is known, or this is a draft not sent yet (no thread). Pending: a
  // create went out and its `created` is awaited.
  enum class State { Bound, Pending };
  State state = State::Bound;
  std::uint64_t reference = 0;  // the create's, while pending
  std::string environment;
  std::optional<std::string> thread;  // the host's id of the thread
  std::shared_ptr<MirrorLink> client;
  bool subscribed = false;  // the host streams this thread's updates on the current connection
  bool loaded = false;      // a thread message was applied
  bool attention = false;   // the host's attention flag, from its summaries
  // What was offered while the create is awaited, sent in order once it is answered.
  std::vector<remote::ThreadAction> held;

  bool pending() const { return state == State::Pending; }
  bool draft() const { return state == State::Bound && !thread; }
};

}  // namespace qc
