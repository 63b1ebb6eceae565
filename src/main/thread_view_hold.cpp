#include "main/thread_view_hold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <memory>
#include <vector>

#include "ui/workspace/frame_model.h"

namespace qc {
namespace {

// Keeps the window's key events that no binding took (the key dispatcher filters first) until
// `replay`, which sends them to the window again.
class HeldKeys : public QObject {
 public:
  explicit HeldKeys(QQuickWindow& window) : QObject(&window), window_(&window) { window.installEventFilter(this); }

  void replay() {
    if (window_) window_->removeEventFilter(this);
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(keys_);
    for (auto& key : keys)
      if (window_) QCoreApplication::sendEvent(window_, key.get());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
      return false;
    keys_.emplace_back(static_cast<QKeyEvent*>(event)->clone());
    return true;
  }

 private:
  QPointer<QQuickWindow> window_;
  std::vector<std::unique_ptr<QKeyEvent>> keys_;
};

}  // namespace

void thread_view_after_first_frame(ui::FrameModel& frame, QQuickWindow& window, std::function<void()> made) {
  frame.hold_thread_views(true);
  auto* held = new HeldKeys(window);
  auto once = std::make_shared<QMetaObject::Connection>();
  auto release = [frame = QPointer<ui::FrameModel>(&frame), held = QPointer<HeldKeys>(held), once,
                  made = std::move(made)] {
    if (!*once) return;
    QObject::disconnect(*once);
    *once = {};
    if (frame) frame->hold_thread_views(false);  // makes the view and gives it the keys
    if (held) {
      held->replay();
      held->deleteLater();
    }
    if (made) made();
  };
  // Queued: the view is made once the frame is out, not inside its delivery.
  *once = QObject::connect(&window, &QQuickWindow::frameSwapped, &frame, release, Qt::QueuedConnection);
  QTimer::singleShot(2000, &frame, release);
}

}  // namespace qc
