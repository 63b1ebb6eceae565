#include "ui/device/view/screen_input.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace qc::ui {

float screen_aspect(device::Platform platform, const std::optional<device::ScreenGeometry>& geometry) {
  if (!geometry) return platform == device::Platform::Ios ? 6.0f / 13.0f : 0.45f;
  const float big = std::max(geometry->width, geometry->height);
  const float small = std::max(1.0f, std::min(geometry->width, geometry->height));
  const bool landscape = geometry->orientation == device::Orientation::LandscapeLeft ||
                         geometry->orientation == device::Orientation::LandscapeRight;
  return landscape ? big / small : small / big;
}

QSizeF fit_screen(float area_width, float area_height, bool compact, device::Platform platform,
                  const std::optional<device::ScreenGeometry>& geometry) {
  const float reserve = compact ? 0 : kToolbarReserve;
  const float p = std::max(0.0f, area_width - reserve - 16);
  const float q = std::max(0.0f, area_height - 16);
  const float a = screen_aspect(platform, geometry);
  const float r = p / std::max(area_height - 16, 1.0f);
  if (r > a) return {q * a, q};
  return {p, p / a};
}

std::pair<float, float> screen_fraction(const ScreenBounds& s, float x, float y) {
  return {std::clamp((x - s.x) / std::max(s.width, 1.0f), 0.0f, 1.0f),
          std::clamp((y - s.y) / std::max(s.height, 1.0f), 0.0f, 1.0f)};
}

KeyOutcome screen_key(const QString& key, const std::optional<QString>& key_char, bool control, bool alt, bool shift,
                      bool platform, const std::optional<QString>& clipboard) {
  if (key == "v" && control && !alt) return PasteText{clipboard.value_or(QString())};
  if (platform) return IgnoreKey{};
  if (control && key != "c") return IgnoreKey{};
  device::DeviceInput::Key k;
  k.key = key.toStdString();
  if (key_char) k.text = key_char->toStdString();
  k.shift = shift;
  // Alt, or Control (only Control+C gets here), means the typed text is not wanted.
  k.ignore_text = alt || control;
  return device::DeviceInput{k};
}

QString key_name(int qt_key, const QString& text) {
  switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_Backspace: return "backspace";
    case Qt::Key_Tab: return "tab";
    case Qt::Key_Space: return "space";
    case Qt::Key_Delete: return "delete";
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Up: return "up";
    case Qt::Key_Down: return "down";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_PageUp: return "pageup";
    case Qt::Key_PageDown: return "pagedown";
    default: break;
  }
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return QString(QChar('a' + (qt_key - Qt::Key_A)));
  if (!text.isEmpty() && text.at(0).isPrint()) return text.toLower();
  return {};
}

}  // namespace qc::ui
