#pragma once
// A stream viewport alone in an offscreen window, the input it hands on as recorded, and frames
// of one colour.

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <cstring>
#include <memory>
#include <vector>

#include "stream/frame.h"
#include "support/event_pump.h"
#include "ui/stream/stream_viewport.h"

namespace qc::ui::test {

// What the viewport handed on; keys are taken unless `take_keys` says otherwise.
class RecordedInput : public StreamViewportInput {
 public:
  void viewport_bounds(const QRectF& b, qreal scale) override {
    bounds = b;
    this->scale = scale;
  }
  void viewport_pointer(const ViewportPointer& p) override { pointers.push_back(p); }
  void viewport_wheel(const ViewportWheel& w) override { wheels.push_back(w); }
  bool viewport_key(const ViewportKey& k) override {
    keys.push_back(k);
    return take_keys;
  }

  QRectF bounds;
  qreal scale = 0;
  std::vector<ViewportPointer> pointers;
  std::vector<ViewportWheel> wheels;
  std::vector<ViewportKey> keys;
  bool take_keys = true;
};

// Keys the viewport leaves go to its parent, as they go to the window's shortcuts.
class KeyCatcher : public QQuickItem {
 public:
  using QQuickItem::QQuickItem;
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

class ViewportScene {
 public:
  // A window of that size whose viewport sits at `at` with `size`.
  ViewportScene(QSize window_size, QRectF at) {
    window_.resize(window_size);
    window_.setColor(Qt::black);
    catcher_ = new KeyCatcher(window_.contentItem());
    catcher_->setSize(window_size);
    viewport_ = new StreamViewport(catcher_);
    viewport_->setPosition(at.topLeft());
    viewport_->setSize(at.size());
    window_.show();
    (void)QTest::qWaitForWindowExposed(&window_);
    QObject::connect(&window_, &QQuickWindow::frameSwapped, &window_, [this] { ++frames_; });
  }

  QQuickWindow& window() { return window_; }
  StreamViewport& viewport() { return *viewport_; }
  KeyCatcher& catcher() { return *catcher_; }

  // Asks for a frame and waits until one was drawn.
  bool draw() {
    const int before = frames_;
    viewport_->update();
    return qc::test::pump_until([&] { return frames_ > before; }, 60000);
  }

 private:
  QQuickWindow window_;
  KeyCatcher* catcher_ = nullptr;
  StreamViewport* viewport_ = nullptr;
  int frames_ = 0;
};

// A W x H frame of one colour, in the BGRA order frames keep.
inline stream::Frame solid_frame(int width, int height, QRgb colour) {
  auto pixels = stream::make_pixels(width, height);
  const std::uint32_t value = 0xff000000u | colour;
  auto* p = reinterpret_cast<std::uint32_t*>(pixels.get());
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) p[i] = value;
  return *stream::wrap_frame(std::move(pixels), std::size_t(width) * height * 4, width, height);
}

}  // namespace qc::ui::test
