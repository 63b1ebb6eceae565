#pragma once
// A simulator's video: one plain HTTP request for the helper's MJPEG stream, read in 64 KiB
// blocks with a 500 ms read time-out (so a stop is seen within half a second), cut into JPEG
// images that go to the stream thread over an unbounded channel.

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/stream/stream_endpoint.h"

namespace qc::device {

struct VideoMessage {
  enum class Kind : std::uint8_t { Frame = 0, Failed = 1 };
  Kind kind = Kind::Frame;
  std::string data;  // Frame: one whole JPEG image; Failed: the text
};

// The reader's way to the stream thread; the stream thread closes it when its session ends.
class VideoChannel {
 public:
  // False once the receiving side is gone (the value is dropped).
  bool send(VideoMessage message);
  std::vector<VideoMessage> take_all();
  void close();

 private:
  std::mutex mutex_;
  std::deque<VideoMessage> queue_;
  bool closed_ = false;
};

inline constexpr auto kVideoStallLimit = std::chrono::seconds(15);
inline constexpr std::string_view kVideoStalledText = "Device stream stopped receiving video. Reconnecting…";

// "/vendor/serve-sim/helper/<id>/stream.mjpeg", the id already percent-encoded.
std::string simulator_video_path(const std::string& encoded_id);

// The video reader thread's body: sends every image cut from the stream, or one Failed with the
// text of what went wrong, and returns; returns silently once `stop` is set or the channel is
// closed. `stall_limit`: how long a stream may send nothing before it counts as stalled.
void read_mjpeg_stream(const StreamEndpoint& endpoint, const std::string& encoded_id,
                       const std::shared_ptr<std::atomic<bool>>& stop, const std::shared_ptr<VideoChannel>& channel,
                       std::chrono::steady_clock::duration stall_limit = kVideoStallLimit);

}  // namespace qc::device
