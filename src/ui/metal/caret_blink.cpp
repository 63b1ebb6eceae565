#include "ui/metal/caret_blink.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

namespace qc::metal {
namespace {

qint64 caret_clock_now() {
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return started.elapsed();
}

// The desktop's flash time, kept when the kit took the blinking over; -1 before.
int g_desktop_flash_ms = -1;

int desktop_half_period() {
  int flash = g_desktop_flash_ms;
  if (flash < 0) flash = QGuiApplication::styleHints() ? QGuiApplication::styleHints()->cursorFlashTime() : 1000;
  return flash >= 2 ? flash / 2 : 0;
}

}  // namespace

CaretBlink::CaretBlink(QObject* parent) : CaretBlink(desktop_half_period(), caret_clock_now, parent) {}

CaretBlink::CaretBlink(int half_period_ms, Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
  timer_.setInterval(half_period_ms);
  connect(&timer_, &QTimer::timeout, this, &CaretBlink::tick);
}

void CaretBlink::set_active(bool on) {
  if (on == active_) return;
  active_ = on;
  emit activeChanged();
  if (on) {
    start();
  } else {
    timer_.stop();
    set_shown(false);
  }
}

void CaretBlink::poke() {
  if (active_) start();
}

void CaretBlink::start() {
  last_input_ = clock_();
  set_shown(true);
  // A fresh phase: the caret stays on for a whole half period after input.
  if (timer_.interval() > 0) timer_.start();
}

void CaretBlink::tick() {
  if (!active_) return;
  if (clock_() - last_input_ >= kBlinkTimeoutMs) {
    timer_.stop();
    set_shown(true);
    return;
  }
  set_shown(!shown_);
}

void CaretBlink::set_shown(bool on) {
  if (on == shown_) return;
  shown_ = on;
  emit shownChanged();
}

void take_over_caret_blink() {
  QStyleHints* hints = QGuiApplication::styleHints();
  if (!hints || g_desktop_flash_ms >= 0) return;
  g_desktop_flash_ms = hints->cursorFlashTime();
  hints->setCursorFlashTime(0);  // 0: Qt's carets never blink
}

}  // namespace qc::metal
