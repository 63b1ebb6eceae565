#pragma once
// The base of RootView.qml: the window's root item, holding the toasts and the dialog that views
// post into the window. One per window; C++ reaches it with root_view(window).
#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

#include "toolkit/dialog_model.h"
#include "toolkit/root_view_look.h"
#include "toolkit/toast_model.h"

class QQuickWindow;

namespace qc::metal {
struct Palette;
}

namespace qc::toolkit {

class RootViewBase : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qc::toolkit::ToastModel* toasts READ toasts CONSTANT)
  Q_PROPERTY(qc::toolkit::DialogModel* dialog READ dialog CONSTANT)
  // The toasts' and the dialog's colours (root_view_look), from the active palette.
  Q_PROPERTY(qc::toolkit::RootViewLook look READ look NOTIFY lookChanged)

 public:
  explicit RootViewBase(QQuickItem* parent = nullptr);
  ~RootViewBase() override;

  ToastModel* toasts() { return &toasts_; }
  DialogModel* dialog() { return &dialog_; }

  // The palette the toasts and the dialog are drawn in (Bone until set); the theme sets it.
  void set_palette(const metal::Palette* palette);
  const metal::Palette& palette() const { return *palette_; }
  RootViewLook look() const;

 signals:
  void lookChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void attach_to(QQuickWindow* window);

  ToastModel toasts_;
  DialogModel dialog_;
  QQuickWindow* window_ = nullptr;
  const metal::Palette* palette_;
};

// The root view of `window`, or null when the window has none.
RootViewBase* root_view(QQuickWindow* window);

}  // namespace qc::toolkit
