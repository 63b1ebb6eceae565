#pragma once
// The newest frame of a stream as a viewport draws it: the decoder's own buffer, wrapped once in
// an image that shares it (no copy between the converter and the texture upload).

#include <optional>

#include "stream/frame.h"
#include "ui/stream/viewport_source.h"

namespace qc::ui {

class FrameSource final : public StreamViewportSource {
 public:
  // The frame replaces the one shown; the owner then asks its viewport to draw again.
  void show(stream::Frame frame);
  void clear();
  const std::optional<stream::Frame>& frame() const { return frame_; }

  StreamPicture stream_picture() const override;

 private:
  std::optional<stream::Frame> frame_;
  QImage image_;
};

}  // namespace qc::ui
