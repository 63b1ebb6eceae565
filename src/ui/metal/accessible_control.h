#pragma once
// An item that screen readers see as one control, with what its Accessible properties say and
// whether it can be used. Qt 6.4's accessibility of Qt Quick items never reports an item as
// disabled, so a menu entry that does nothing would be announced as usable: this one reports
// `disabled`. A leaf: the items inside it are not in the accessibility tree.
#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace qc::metal {

class AccessibleControl : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(AccessibleControl)
  Q_PROPERTY(bool disabled READ disabled WRITE set_disabled NOTIFY disabledChanged)

 public:
  explicit AccessibleControl(QQuickItem* parent = nullptr);

  bool disabled() const { return disabled_; }
  void set_disabled(bool disabled);

  // Its Accessible attached object (role, name, description, pressAction), once QML set one.
  QObject* accessible_attached() const;

 signals:
  void disabledChanged();

 private:
  bool disabled_ = false;
};

}  // namespace qc::metal
