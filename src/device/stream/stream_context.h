#pragma once
// The argument of both stream sessions: the view's input, where the hub is, the device, the
// shared control and the events' way back to the view.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/stream/stream_control.h"

namespace qc::device {

// The view's queued input, taken by the stream thread already encoded for the device's bridge.
class StreamInputSource {
 public:
  virtual ~StreamInputSource() = default;
  // Every waiting command as the emulator bridge's JSON texts, in order.
  virtual std::vector<std::string> take_emulator_messages() = 0;
  // Every waiting command as the simulator helper's binary messages, for the screen as it is.
  virtual std::vector<std::string> take_simulator_messages(const std::optional<ScreenGeometry>& screen) = 0;
  virtual void discard() = 0;
};

// Already encoded messages, as a test or a relay queues them.
class EncodedInput : public StreamInputSource {
 public:
  void push(std::string message) { queue_.push(std::move(message)); }
  std::vector<std::string> take_emulator_messages() override { return queue_.take_all(); }
  std::vector<std::string> take_simulator_messages(const std::optional<ScreenGeometry>&) override {
    return queue_.take_all();
  }
  void discard() override { queue_.take_all(); }

 private:
  InputQueue<std::string> queue_;
};

struct StreamContext {
  std::shared_ptr<StreamInputSource> input;
  StreamEndpoint endpoint;
  std::string device_id;
  std::shared_ptr<StreamControl> control;
  StreamEventSender events;

  bool events_closed() const { return !events || events->closed(); }
  void send(StreamEvent::Kind kind, StreamStatus status) const {
    if (events) events->send({kind, std::move(status), {}});
  }
};

}  // namespace qc::device
