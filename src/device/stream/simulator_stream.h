#pragma once
// An iOS Simulator's screen: the helper's MJPEG video, read by a reader thread of its own per
// session, and its input websocket, over which the view's input goes as binary messages and the
// simulator's screen geometry and readiness come back.

#include <chrono>
#include <optional>
#include <string>

#include "device/mod/screen_geometry.h"
#include "device/stream/stream_context.h"

namespace qc::device {

// The stream's waits; tests shorten them.
struct SimulatorTimings {
  std::chrono::steady_clock::duration no_video = std::chrono::seconds(15);     // no frame since the session began
  std::chrono::steady_clock::duration video_stall = std::chrono::seconds(15);  // the reader got no bytes
  std::chrono::steady_clock::duration retry_pause = std::chrono::seconds(1);   // before the next session
  std::chrono::steady_clock::duration input_retry = std::chrono::seconds(1);   // between input connections
};

inline constexpr std::string_view kInputUnavailableText = "Simulator input is unavailable";
inline constexpr std::string_view kInputClosedText = "input socket closed";

// "/vendor/serve-sim/helper/ws?device=<id>", the id already percent-encoded.
std::string simulator_input_path(const std::string& encoded_id);

// Clockwise quarter turns that show a frame upright on the screen as the simulator reported
// it: only a portrait-shaped screen turns its frames.
int simulator_frame_turns(const std::optional<ScreenGeometry>& screen);

// The "device-stream" thread's body for a simulator, until the view stops it or drops its
// events. `encoded_id` is the device id through `percent_encode`.
void run_simulator_stream(const StreamContext& context, const std::string& encoded_id,
                          const SimulatorTimings& timings = {});

}  // namespace qc::device
