#pragma once
// The argument of both stream sessions: the view's input, where the hub is, the device, the
// shared control and the events' way back to the view.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/stream/input/device_input.h"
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

// The view's `DeviceInput` commands, encoded as they are taken.
class DeviceInputQueue : public StreamInputSource {
 public:
  void push(DeviceInput input) { queue_.push(std::move(input)); }
  std::vector<std::string> take_emulator_messages() override;
  std::vector<std::string> take_simulator_messages(const std::optional<ScreenGeometry>& screen) override;
  void discard() override { queue_.take_all(); }

 private:
  InputQueue<DeviceInput> queue_;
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
