#pragma once
// A linked host's client for mirror threads that records what they send, welcomed or not as a
// test says.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/protocol/client_message.h"
#include "session/remote_thread_link.h"

namespace qc::test {

struct RecordedLink : MirrorLink {
  bool up = true;
  std::string name = "Studio";
  std::vector<remote::ClientMessage> sent;

  bool welcomed() const override { return up; }
  std::string label() const override { return name; }
  void send(const remote::ClientMessage& message) override { sent.push_back(message); }

  // Each message as the link writes it.
  std::vector<std::string> frames() const {
    std::vector<std::string> out;
    for (const auto& m : sent) {
      std::string text;
      if (m.serialize(text)) text = "(not written)";
      out.push_back(std::move(text));
    }
    return out;
  }
};

// A binding through `client`; `thread` none is a draft the host has not made yet.
inline RemoteThreadLink link_through(std::shared_ptr<RecordedLink> client,
                                     std::optional<std::string> thread = std::string("h1")) {
  RemoteThreadLink link;
  link.environment = "env-1";
  link.thread = std::move(thread);
  link.client = std::move(client);
  return link;
}

// The action message the link carries for the host's thread.
inline remote::ClientMessage action_on(std::string thread, remote::ThreadAction action) {
  return remote::ClientMessage{remote::ClientAction{std::move(thread), std::move(action)}};
}

}  // namespace qc::test
