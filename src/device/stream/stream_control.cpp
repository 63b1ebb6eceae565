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

std::optional<Frame> make_frame(std::shared_ptr<std::uint8_t[]> rgba, std::size_t size, int width, int height) {
  auto f = stream::wrap_frame(std::move(rgba), size, width, height);
  if (!f) return std::nullopt;
  std::uint8_t* p = f->pixels.get();
  const std::size_t n = std::size_t(width) * std::size_t(height);
  for (std::size_t i = 0; i < n; ++i, p += 4) std::swap(p[0], p[2]);
  return f;
}

}  // namespace qc::device
