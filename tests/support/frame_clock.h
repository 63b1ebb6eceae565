#pragma once
// Times a Qt Quick window's frames on the UI thread (the basic render loop: every step of a frame
// runs there): when a frame's update request arrived, when its items were polished (laid out), when
// its scene graph took their state (synchronized) and when it was on screen. A benchmark adds its change's own time to these, leaving out the wait
// for the frame to start.
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <optional>
#include <utility>

namespace qc::test {

class FrameClock : public QObject {
 public:
  explicit FrameClock(QQuickWindow* window) : window_(window) {
    window->installEventFilter(this);
    QObject::connect(window, &QQuickWindow::afterAnimating, this, [this] { polished_ = clock_.nsecsElapsed(); },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::afterSynchronizing, this, [this] { synced_ = clock_.nsecsElapsed(); },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, this, [this] { swapped_ = clock_.nsecsElapsed(); },
                     Qt::DirectConnection);
    clock_.start();
  }
  qint64 now() const { return clock_.nsecsElapsed(); }
  // Waits for the next frame on screen; answers its work in nanoseconds: up to the polish, and up
  // to the swap (none when no frame came within a second).
  std::optional<std::pair<qint64, qint64>> next_frame() {
    started_ = polished_ = synced_ = swapped_ = -1;
    QEventLoop loop;
    const auto c = QObject::connect(window_, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    window_->requestUpdate();
    loop.exec();
    QObject::disconnect(c);
    if (started_ < 0 || polished_ < 0 || swapped_ < 0) return std::nullopt;
    return std::make_pair(polished_ - started_, swapped_ - started_);
  }
  // The last frame's work up to its synchronization, in nanoseconds: the part of a frame that a
  // threaded render loop keeps on the UI thread (the rendering itself goes to its own thread).
  std::optional<qint64> last_synced() const {
    if (started_ < 0 || synced_ < 0) return std::nullopt;
    return synced_ - started_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::UpdateRequest && started_ < 0) started_ = clock_.nsecsElapsed();
    return false;
  }

 private:
  QQuickWindow* window_;
  QElapsedTimer clock_;
  qint64 started_ = -1;
  qint64 polished_ = -1;
  qint64 synced_ = -1;
  qint64 swapped_ = -1;
};

}  // namespace qc::test
