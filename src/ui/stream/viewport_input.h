#pragma once
// The user's input on a stream viewport, as its owner receives it: pointer, wheel and keys with
// the window position and where in the picture they fall, and the viewport's bounds.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>

namespace qc::ui {

struct ViewportPointer {
  enum class Kind : std::uint8_t { Press, Release, Move };
  Kind kind = Kind::Move;
  Qt::MouseButton button = Qt::NoButton;  // the one pressed or released
  Qt::MouseButtons held;                  // the buttons down during a move (none while hovering)
  Qt::KeyboardModifiers modifiers;
  std::uint32_t clicks = 0;  // presses of this button in a row, on a press and its release
  QPointF scene;             // window coordinates
  std::optional<QPointF> picture;  // the picture's point under it; none on the bars or without one
  QPointF fraction;                // the same in 0..1, clamped to the picture's edges
};

struct ViewportWheel {
  QPointF scene;
  QPointF delta;  // pixels when the device gives them, else notches (one per 120 of angle)
  bool in_lines = false;
  Qt::KeyboardModifiers modifiers;
  std::optional<QPointF> picture;
};

struct ViewportKey {
  int key = 0;   // Qt::Key
  QString text;  // what the key types; empty for most keys
  Qt::KeyboardModifiers modifiers;
  bool down = true;  // a held key repeats as presses only
};

class StreamViewportInput {
 public:
  virtual ~StreamViewportInput() = default;
  // The viewport's rectangle in window coordinates and the window's scale, whenever they may
  // have changed and before each press and wheel turn.
  virtual void viewport_bounds(const QRectF& scene_bounds, qreal scale) {}
  virtual void viewport_pointer(const ViewportPointer& pointer) = 0;
  virtual void viewport_wheel(const ViewportWheel& wheel) {}
  // False leaves the key to the rest of the window (its shortcuts).
  virtual bool viewport_key(const ViewportKey& key) = 0;
};

}  // namespace qc::ui
