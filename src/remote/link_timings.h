#pragma once
// Every wait of the link in one place, so tests run the same code on milliseconds.

#include <chrono>
#include <cstddef>

namespace qc::remote {

using std::chrono::milliseconds;

struct LinkTimings {
  // Host: a connection that sends nothing at all for this long is closed.
  milliseconds first_bytes = std::chrono::seconds(10);
  // Host: the request line must show its end this soon after the first bytes, or the
  // connection is taken as a websocket.
  milliseconds sniff = std::chrono::seconds(5);
  // Host: the upgrade request must be complete this soon after the sniff.
  milliseconds handshake = std::chrono::seconds(10);
  // Host: the first frame after the upgrade must come this soon.
  milliseconds hello = std::chrono::seconds(10);
  // Host: the pause before a wrong key is answered (the hello's and the device proxy's).
  milliseconds wrong_key_pause = std::chrono::seconds(1);
  // Host: a peer that does not answer a close frame is cut off after this.
  milliseconds close_grace = std::chrono::seconds(1);

  // Client: from opening the connection to the host's answer to the hello.
  milliseconds answer = std::chrono::seconds(15);
  // Client: the first wait between attempts, and the wait after a welcomed connection ended;
  // each later wait is min(wait, retry_cap) × 2.
  milliseconds retry_first = std::chrono::seconds(2);
  milliseconds retry_cap = std::chrono::seconds(15);

  // Both ends: TCP keepalive, so a peer that vanished without closing is noticed.
  std::chrono::seconds keepalive_idle = std::chrono::seconds(30);
  std::chrono::seconds keepalive_interval = std::chrono::seconds(10);
  int keepalive_probes = 3;

  // Client: how long a device call waits for its reply.
  milliseconds device_reply = std::chrono::seconds(240);
};

// What one end lets the other hold of it.
struct LinkLimits {
  std::size_t max_unwelcomed = 16;          // connections not welcomed (nor past the proxy's key check)
  std::size_t max_unwelcomed_per_address = 4;
  std::size_t max_welcomed = 32;
  std::size_t frame_before_welcome = 64u << 10;   // a frame or message, before the welcome
  std::size_t message_after_welcome = 256u << 20; // a message, after it
  std::size_t max_queued = 256u << 20;            // a client's outgoing bytes not yet written
  // The bytes a connection hands its socket at a time; the rest wait in its queue, where
  // they are counted.
  std::size_t socket_backlog = 4u << 20;
};

}  // namespace qc::remote
