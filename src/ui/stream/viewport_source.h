#pragma once
// What a stream viewport draws, as its owner holds it: the newest picture and a number that
// changes with each new one, so that the viewport makes a texture only for a new picture.

#include <QtGui/QImage>

#include <cstdint>

namespace qc::ui {

struct StreamPicture {
  QImage image;  // null while there is none
  std::uint64_t serial = 0;
};

class StreamViewportSource {
 public:
  virtual ~StreamViewportSource() = default;
  // Read while the viewport is drawn (the window's scene graph sync, the UI thread blocked).
  virtual StreamPicture stream_picture() const = 0;
};

}  // namespace qc::ui
