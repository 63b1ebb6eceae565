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

// Keeps every key event of the window, bound shortcuts too (this filter, installed last, runs
// before the key dispatcher's), until `replay` sends them to the window again in order: the
// dispatcher then sees each as typed.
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

void after_next_frame(QQuickWindow& window, QObject& context, std::function<void()> run) {
  auto once = std::make_shared<QMetaObject::Connection>();
  auto go = [once, run = std::move(run)] {
    if (!*once) return;
    QObject::disconnect(*once);
    *once = {};
    run();
  };
  *once = QObject::connect(&window, &QQuickWindow::frameSwapped, &context, go, Qt::QueuedConnection);
  QTimer::singleShot(2000, &context, go);
}

void thread_view_after_first_frame(ui::FrameModel& frame, QQuickWindow& window, std::function<void()> made) {
  frame.hold_thread_views(true);
  auto* held = new HeldKeys(window);
  after_next_frame(window, frame, [frame = QPointer<ui::FrameModel>(&frame), held = QPointer<HeldKeys>(held),
                                   made = std::move(made)] {
    if (frame) frame->hold_thread_views(false);  // makes the view and gives it the keys
    if (held) {
      held->replay();
      held->deleteLater();
    }
    if (made) made();
  });
}

}  // namespace qc
