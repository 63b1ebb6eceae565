#pragma once
// The colours of the root view's toasts and dialog, taken from the active palette.
#include <QColor>
#include <QString>
#include <QVariantMap>

namespace qc::metal {
struct Palette;
}

namespace qc::toolkit {

struct RootViewLook {
  QColor toast_background, toast_title, toast_text;
  QColor dialog_background, dialog_border, dialog_title, dialog_text;
  QColor scrim;  // over the content while a dialog is open
  QColor cancel_face, cancel_pressed, cancel_text;
  QColor confirm_face, confirm_pressed, confirm_text;
};

RootViewLook root_view_look(const metal::Palette& palette);
// The look as RootView.qml reads it ({toastBackground, toastTitle, …}).
QVariantMap root_view_look_map(const RootViewLook& look);

// The edge colour that tells a toast's kind ("info", "success", "warning", "error") at a glance.
QColor toast_border_color(const QString& kind, const metal::Palette& palette);

}  // namespace qc::toolkit
