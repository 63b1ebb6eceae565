#pragma once
// An Android emulator's screen: one websocket to the hub's emulator bridge carrying H.264 access
// units (optionally behind a "SEMU" header) one way and the view's input the other.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "device/stream/stream_context.h"

namespace qc::device {

class StreamSocket;

struct StreamEnd {
  enum class Kind { Stopped, Retry, Failed };
  Kind kind = Kind::Stopped;
  std::optional<std::string> text;
};

inline constexpr auto kNoVideoLimit = std::chrono::seconds(15);
inline constexpr auto kResetInterval = std::chrono::milliseconds(500);
inline constexpr std::string_view kNoVideoText = "No video received from the device. Reconnect to try again.";

// One session; `encoded_id` is the device id through `percent_encode`, `generation` the
// control's counter as the caller saw it.
StreamEnd run_emulator_stream(const StreamContext& context, const std::string& encoded_id, std::uint64_t generation);

// Asks for a keyframe, at most once per 500 ms.
void send_reset_video(StreamSocket& socket, std::optional<std::chrono::steady_clock::time_point>& last_reset);

// The "device-stream" thread's body for an emulator: sessions until stop, a pause of 1 s after
// a Retry, none after a Failed until the generation moves.
void emulator_stream_thread(const StreamContext& context);

}  // namespace qc::device
