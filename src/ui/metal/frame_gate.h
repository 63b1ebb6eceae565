#pragma once
// Work held for a window's next frame: changes that arrive between two frames (a reply's deltas)
// reach the views once, as the frame begins, before its items are polished and drawn. Where no
// frame is coming (a window not shown), the work is not held.
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <functional>
#include <vector>

class QQuickWindow;

namespace qc::metal {

class FrameGate : public QQuickItem {
  Q_OBJECT

 public:
  // Should a frame not come in this long (the window covered), the work runs anyway.
  static constexpr int kLongestHoldMs = 250;

  // The window's gate, made on first use; null for no window.
  static FrameGate* of(QQuickWindow* window);

  // Whether work given now waits for a frame: the window is shown.
  bool holds() const;
  // Runs `work` as the next frame begins, once however often it is asked for by `owner` until
  // then; an owner that goes takes its work with it. Runs it at once when nothing holds it.
  void request(QObject* owner, std::function<void()> work);
  // Runs the owner's held work now (a change that must not wait on the ones held before it).
  void flush(QObject* owner);
  // Drops the owner's held work (what it does now covers it).
  void cancel(QObject* owner);

 protected:
  void updatePolish() override;

 private:
  explicit FrameGate(QQuickItem* parent);
  void run_all();
  struct Held {
    QPointer<QObject> owner;
    const QObject* key;
    std::function<void()> work;
  };
  std::vector<Held> held_;
  QTimer longest_;
};

}  // namespace qc::metal
