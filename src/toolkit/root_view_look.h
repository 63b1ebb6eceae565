#pragma once
// The colours of the root view's toasts and dialog, taken from the active palette.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

namespace qc::metal {
struct Palette;
}

namespace qc::toolkit {

struct RootViewLook {
  Q_GADGET
  QML_VALUE_TYPE(rootViewLook)
  Q_PROPERTY(QColor toastBackground MEMBER toast_background)
  Q_PROPERTY(QColor toastTitle MEMBER toast_title)
  Q_PROPERTY(QColor toastText MEMBER toast_text)
  Q_PROPERTY(QColor dialogBackground MEMBER dialog_background)
  Q_PROPERTY(QColor dialogBorder MEMBER dialog_border)
  Q_PROPERTY(QColor dialogTitle MEMBER dialog_title)
  Q_PROPERTY(QColor dialogText MEMBER dialog_text)
  Q_PROPERTY(QColor scrim MEMBER scrim)
  Q_PROPERTY(QColor cancelFace MEMBER cancel_face)
  Q_PROPERTY(QColor cancelPressed MEMBER cancel_pressed)
  Q_PROPERTY(QColor cancelText MEMBER cancel_text)
  Q_PROPERTY(QColor confirmFace MEMBER confirm_face)
  Q_PROPERTY(QColor confirmPressed MEMBER confirm_pressed)
  Q_PROPERTY(QColor confirmText MEMBER confirm_text)
  Q_PROPERTY(QColor dangerFace MEMBER danger_face)
  Q_PROPERTY(QColor dangerPressed MEMBER danger_pressed)
  Q_PROPERTY(QColor dangerText MEMBER danger_text)

 public:
  QColor toast_background, toast_title, toast_text;
  QColor dialog_background, dialog_border, dialog_title, dialog_text;
  QColor scrim;  // over the content while a dialog is open
  QColor cancel_face, cancel_pressed, cancel_text;
  QColor confirm_face, confirm_pressed, confirm_text;
  QColor danger_face, danger_pressed, danger_text;  // a toast's destructive button, as the kit's danger buttons
};

RootViewLook root_view_look(const metal::Palette& palette);

// The edge colour that tells a toast's kind ("info", "success", "warning", "error") at a glance.
QColor toast_border_color(const QString& kind, const metal::Palette& palette);

}  // namespace qc::toolkit
