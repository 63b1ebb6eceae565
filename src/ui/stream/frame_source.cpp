#include "ui/stream/frame_source.h"

namespace qc::ui {

void FrameSource::show(stream::Frame frame) {
  image_ = frame.image();
  frame_ = std::move(frame);
}

void FrameSource::clear() {
  image_ = QImage();
  frame_.reset();
}

StreamPicture FrameSource::stream_picture() const {
  if (!frame_) return {};
  return {image_, frame_->id};
}

}  // namespace qc::ui
