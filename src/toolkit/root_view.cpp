#include "toolkit/root_view.h"

#include <QHash>
#include <QQuickWindow>

#include "toolkit/root_view_look.h"
#include "ui/themes/palette.h"

namespace qc::toolkit {
namespace {

QHash<QQuickWindow*, RootViewBase*>& roots() {
  static QHash<QQuickWindow*, RootViewBase*> map;
  return map;
}

}  // namespace

RootViewBase::RootViewBase(QQuickItem* parent)
    : QQuickItem(parent), toasts_(this), dialog_(this), palette_(&metal::bone()) {}

void RootViewBase::set_palette(const metal::Palette* palette) {
  if (!palette || palette == palette_) return;
  palette_ = palette;
  toasts_.set_palette(palette);
  emit lookChanged();
}

RootViewLook RootViewBase::look() const { return root_view_look(*palette_); }

RootViewBase::~RootViewBase() { attach_to(nullptr); }

void RootViewBase::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemSceneChange) attach_to(value.window);
  QQuickItem::itemChange(change, value);
}

void RootViewBase::attach_to(QQuickWindow* window) {
  if (window_ && roots().value(window_) == this) roots().remove(window_);
  window_ = window;
  if (window_) roots().insert(window_, this);
}

RootViewBase* root_view(QQuickWindow* window) { return window ? roots().value(window) : nullptr; }

}  // namespace qc::toolkit
