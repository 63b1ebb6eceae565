#pragma once
// Paces a window's frames where nothing else does. A swap that does not wait for the display (a
// software rasteriser, an X server in memory) lets the render loop draw a frame for every change,
// as fast as changes come. The first frame after input is never held; the frames that follow
// input come at most one a display interval. Where each frame is the whole window drawn by the
// processor (OpenGL on a software rasteriser), frames nobody's hand is waiting on (a reply
// streaming in, a pulsing light) come at a lower rate. An update asked for too soon is held to
// its time, never dropped, so the last change is always drawn; one asked for after a quiet
// interval goes through at once.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QQuickWindow;

namespace qc::metal {

class FramePacer : public QObject {
  Q_OBJECT

 public:
  // Frames with no input behind them, a second, where the processor draws the whole window.
  static constexpr double kUnattendedHz = 24;
  // How long after input its frames keep the display's rate (a wheel's or a flick's motion).
  static constexpr qint64 kInputFollowNs = 500'000'000;

  // How long an update asked for at `now_ns` waits, when the last frame began at `last_ns`
  // (negative: none yet) and frames are `interval_ns` apart; 0: draw now.
  static qint64 hold_ns(qint64 now_ns, qint64 last_ns, qint64 interval_ns);
  // One display interval at `hz`; a rate a screen cannot have (0, negative, absurd) counts as 60.
  static qint64 interval_ns(double hz);
  // The interval for a frame asked for at `now_ns` when the last input came at `input_ns`
  // (negative: none yet): the display's while input is recent, else the unattended one (never
  // shorter than the display's).
  static qint64 frame_interval_ns(qint64 now_ns, qint64 input_ns, qint64 display_ns, qint64 unattended_ns);

  // Paces `window` for its lifetime (the pacer is its child).
  explicit FramePacer(QQuickWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();

  QQuickWindow* window_;
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ns_ = -1;
  qint64 input_ns_ = -1;
  bool input_unshown_ = false;  // input came since the last frame
};

// Paces `window` when its frames are drawn in software, whose swap never waits for the display.
// Where a driver's swap waits, the display itself paces the frames and nothing is added.
void pace_frames_if_unthrottled(QQuickWindow& window, bool drawn_in_software);

}  // namespace qc::metal
