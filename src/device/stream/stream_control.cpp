#include "device/stream/stream_control.h"

#include <utility>

namespace qc::device {

void StreamControl::put_frame(Frame f, const StreamEventSender& events) {
  if (frame.put(std::move(f)) && events) events->send({StreamEvent::Kind::FrameReady, {}, {}});
}

void StreamControl::set_screen(float width, float height, Orientation orientation, const StreamEventSender& events) {
  {
    std::lock_guard lock(screen_mutex_);
    // A NaN compares unequal, so it always counts as a change.
    if (screen_ && screen_->width == width && screen_->height == height && screen_->orientation == orientation) return;
    screen_ = ScreenGeometry{width, height, orientation};
  }
  if (events) events->send({StreamEvent::Kind::Screen, {}, {width, height, orientation}});
}

std::optional<ScreenGeometry> StreamControl::screen() const {
  std::lock_guard lock(screen_mutex_);
  return screen_;
}

}  // namespace qc::device
