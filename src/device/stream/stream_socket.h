#pragma once
// A device stream's connection to the hub: a TCP connection (4 s to connect, no delay) and on it
// a websocket client whose reads wait a bounded time. A refused upgrade is told by its status
// (401: the key, 503: no device support), which is why this is Boost.Beast and not Qt WebSockets.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.h"
#include "device/stream/stream_endpoint.h"

namespace qc::device {

inline constexpr auto kConnectLimit = std::chrono::seconds(4);
inline constexpr auto kHandshakeLimit = std::chrono::seconds(8);
inline constexpr auto kStreamReadLimit = std::chrono::milliseconds(8);

inline constexpr std::string_view kKeyRefused = "The other device refused the key.";
inline constexpr std::string_view kSupportNotRunning = "Device support isn't running on the other device.";

struct WsMessage {
  enum class Kind { TimedOut, Text, Binary, Closed, Error };
  Kind kind = Kind::TimedOut;
  std::string data;  // Text, Binary: the payload; Closed: the peer's reason; Error: the text
};

class StreamSocket {
 public:
  ~StreamSocket();
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  // One whole message, or TimedOut when none came within `limit`. A message begun keeps being
  // read on the next call.
  WsMessage read(std::chrono::milliseconds limit = kStreamReadLimit);
  bool send_text(std::string_view text);
  bool send_binary(std::string_view bytes);
  // Sends a close frame (no code) when `polite`, then closes the connection; errors are ignored.
  void close(bool polite);

  struct Impl;

 private:
  friend Result<std::unique_ptr<StreamSocket>> open_stream_websocket(const StreamEndpoint&, std::string_view);
  explicit StreamSocket(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// "ws://" + host + prefix + path, with "Authorization: Bearer <token>" when the endpoint has one.
Result<std::unique_ptr<StreamSocket>> open_stream_websocket(const StreamEndpoint& endpoint, std::string_view path);

// A connected TCP socket's descriptor (owned by the caller), for the MJPEG reader's plain HTTP.
Result<int> connect_endpoint(const StreamEndpoint& endpoint);

}  // namespace qc::device
