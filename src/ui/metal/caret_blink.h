#pragma once
// The text caret's blinking, for every text field of the kit (Caret.qml): it blinks while the
// field is in use and, as desktops do, stays solid once the field has had no input for a
// while, so an idle window with a focused field draws nothing.
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace qc::metal {

class CaretBlink : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The field shows a caret: it has the keys, takes input and nothing is selected.
  Q_PROPERTY(bool active READ active WRITE set_active NOTIFY activeChanged)
  // Whether the caret is drawn right now.
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

 public:
  // Milliseconds without input after which the caret stops blinking (GTK's cursor-blink-timeout).
  static constexpr int kBlinkTimeoutMs = 10000;
  using Clock = std::function<qint64()>;  // monotonic milliseconds

  // `half_period_ms`: how long the caret is on, then off; 0 or less: it never blinks (the
  // desktop's setting). Defaults to half the desktop's cursor flash time.
  explicit CaretBlink(QObject* parent = nullptr);
  CaretBlink(int half_period_ms, Clock clock, QObject* parent = nullptr);

  bool active() const { return active_; }
  void set_active(bool on);
  bool shown() const { return shown_; }
  // Input in the field (a key, a click, the caret moved): the caret shows and blinks again.
  Q_INVOKABLE void poke();

  // Whether the blink timer runs; one tick of it (tests call it in place of the timer).
  bool blinking() const { return timer_.isActive(); }
  void tick();

 signals:
  void activeChanged();
  void shownChanged();

 private:
  void set_shown(bool on);
  void start();

  Clock clock_;
  QTimer timer_;
  qint64 last_input_ = 0;
  bool active_ = false;
  bool shown_ = false;
};

// Hands the carets' blinking to the kit: Qt's own text items then keep a solid caret and run
// no blink timer (which repaints the window on every blink, for ever), and the kit's Caret
// blinks at the desktop's rate. Called once at start, before any window.
void take_over_caret_blink();

}  // namespace qc::metal
