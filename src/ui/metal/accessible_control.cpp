#include "ui/metal/accessible_control.h"

#include <QtGui/QAccessibleObject>
#include <QtQuick/QQuickWindow>

namespace qc::metal {

namespace {

QAccessibleInterface* nearest_accessible_parent(QQuickItem* item) {
  for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at)) return iface;
  return item && item->window() ? QAccessible::queryAccessibleInterface(item->window()) : nullptr;
}

// Role, texts and the press action come from the item's Accessible properties; the state adds
// `disabled`, which those cannot say in Qt 6.4.
class ControlAccessible : public QAccessibleObject, public QAccessibleActionInterface {
 public:
  explicit ControlAccessible(AccessibleControl* item) : QAccessibleObject(item) {}
  AccessibleControl* item() const { return static_cast<AccessibleControl*>(object()); }

  QWindow* window() const override { return item()->window(); }
  QAccessibleInterface* parent() const override { return nearest_accessible_parent(item()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    QObject* a = item()->accessible_attached();
    if (!a) return {};
    if (t == QAccessible::Name) return a->property("name").toString();
    if (t == QAccessible::Description) return a->property("description").toString();
    return {};
  }
  QRect rect() const override {
    AccessibleControl* i = item();
    if (!i->window()) return {};
    const QRectF scene = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    return QRect(i->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
  }
  QAccessible::Role role() const override {
    QObject* a = item()->accessible_attached();
    return a ? QAccessible::Role(a->property("role").toInt()) : QAccessible::Client;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    AccessibleControl* i = item();
    if (!i->window() || !i->window()->isVisible() || !i->isVisible() || qFuzzyIsNull(i->opacity())) {
      s.invisible = true;
      s.offscreen = true;
    }
    if (i->disabled()) s.disabled = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  // A disabled control offers nothing to do.
  QStringList actionNames() const override {
    return item()->disabled() || !item()->accessible_attached() ? QStringList() : QStringList{pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || item()->disabled()) return;
    if (QObject* a = item()->accessible_attached()) QMetaObject::invokeMethod(a, "pressAction");
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

void install_factory() {
  static const bool installed = [] {
    // Installed after Qt Quick's, so asked before it.
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      if (auto* control = qobject_cast<AccessibleControl*>(object)) return new ControlAccessible(control);
      return nullptr;
    });
    return true;
  }();
  (void)installed;
}

}  // namespace

AccessibleControl::AccessibleControl(QQuickItem* parent) : QQuickItem(parent) { install_factory(); }

void AccessibleControl::set_disabled(bool disabled) {
  if (disabled_ == disabled) return;
  disabled_ = disabled;
  emit disabledChanged();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

QObject* AccessibleControl::accessible_attached() const {
  for (QObject* child : children())
    if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
  return nullptr;
}

}  // namespace qc::metal
