#include "ui/metal/frame_pacer.h"

#include <QEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <algorithm>

namespace qc::metal {
namespace {

// The platform delivers an asked-for update this long after the ask (Qt's own update timer), so
// a held update is asked for this much before its time.
constexpr qint64 kPlatformDelayNs = 5'000'000;
constexpr qint64 kUnattendedNs = qint64(1e9 / FramePacer::kUnattendedHz);

bool is_input(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Resize:
      return true;
    default:
      return false;
  }
}

}  // namespace

qint64 FramePacer::hold_ns(qint64 now_ns, qint64 last_ns, qint64 interval_ns) {
  if (last_ns < 0 || now_ns < last_ns) return 0;
  return std::max<qint64>(0, last_ns + interval_ns - now_ns);
}

qint64 FramePacer::interval_ns(double hz) {
  if (!(hz >= 10 && hz <= 1000)) hz = 60;
  return qint64(1e9 / hz);
}

qint64 FramePacer::frame_interval_ns(qint64 now_ns, qint64 input_ns, qint64 display_ns, qint64 unattended_ns) {
  const bool following_input = input_ns >= 0 && now_ns >= input_ns && now_ns - input_ns < kInputFollowNs;
  return following_input ? display_ns : std::max(display_ns, unattended_ns);
}

FramePacer::FramePacer(QQuickWindow* window) : QObject(window), window_(window) {
  clock_.start();
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &FramePacer::release);
  window->installEventFilter(this);
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  if (is_input(event->type())) {
    input_ns_ = clock_.nsecsElapsed();
    // The frame that shows the input is not held: a held one goes now.
    input_unshown_ = true;
    if (timer_.isActive()) {
      timer_.stop();
      release();
    }
    return false;
  }
  if (event->type() != QEvent::UpdateRequest) return false;
  const qint64 now = clock_.nsecsElapsed();
  if (input_unshown_) {
    input_unshown_ = false;
    timer_.stop();
    last_ns_ = now;
    return false;
  }
  const qint64 display = interval_ns(window_->screen() ? window_->screen()->refreshRate() : 0);
  // The software renderer repaints only what changed, so its frames keep the display's rate.
  const bool whole_window = window_->rendererInterface() &&
                            window_->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
  const qint64 interval = frame_interval_ns(now, input_ns_, display, whole_window ? kUnattendedNs : display);
  if (const qint64 wait = hold_ns(now, last_ns_, interval); wait > 0) {
    if (!timer_.isActive()) timer_.start(int(std::max<qint64>(0, wait - kPlatformDelayNs) / 1'000'000));
    return true;
  }
  timer_.stop();
  last_ns_ = now;
  return false;
}

// The held update is asked for again; Qt's update timer brings it at its time.
void FramePacer::release() { window_->requestUpdate(); }

void pace_frames_if_unthrottled(QQuickWindow& window, bool drawn_in_software) {
  if (drawn_in_software && !window.findChild<FramePacer*>(QString(), Qt::FindDirectChildrenOnly))
    new FramePacer(&window);
}

}  // namespace qc::metal
