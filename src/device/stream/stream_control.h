#pragma once
// What a device view shares with its "device-stream" thread: the latest-frame slot, the
// reconnect counter, the screen geometry, the stop and active flags; the events the thread sends
// the view; and the queue of the view's input for the thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/mod/screen_geometry.h"
#include "device/stream/h264_decoder.h"
#include "device/stream/stream_endpoint.h"
#include "process/batch_channel.h"
#include "stream/latest_slot.h"

namespace qc::device {

enum class StreamState : std::uint8_t { Connecting, Live, Failed };

struct StreamStatus {
  StreamState state = StreamState::Connecting;
  std::optional<std::string> message;
  friend bool operator==(const StreamStatus&, const StreamStatus&) = default;
};

struct StreamEvent {
  enum class Kind : std::uint8_t { VideoStatus = 0, FrameReady = 1, Screen = 2, InputStatus = 3 };
  Kind kind = Kind::VideoStatus;
  StreamStatus status;    // VideoStatus, InputStatus
  ScreenGeometry screen;  // Screen
};
using StreamEventSender = std::shared_ptr<process::BatchSender<StreamEvent>>;

// The view's commands in order; the stream thread takes them all at once.
template <class T>
class InputQueue {
 public:
  void push(T value) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(value));
  }
  std::vector<T> take_all() {
    std::lock_guard lock(mutex_);
    std::vector<T> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<T> queue_;
};

class StreamControl {
 public:
  stream::LatestSlot<Frame> frame;
  std::atomic<std::uint64_t> generation{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> active{false};

  // Stores the frame; FrameReady only when the slot was empty.
  void put_frame(Frame f, const StreamEventSender& events);
  // Stores the geometry and sends Screen when it is new or changed (a NaN always changes).
  void set_screen(float width, float height, Orientation orientation, const StreamEventSender& events);
  std::optional<ScreenGeometry> screen() const;

 private:
  mutable std::mutex screen_mutex_;
  std::optional<ScreenGeometry> screen_;
};

}  // namespace qc::device
