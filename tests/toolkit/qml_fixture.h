#pragma once
// Loads a window from QML text on the offscreen platform and gives it the keyboard focus.
#include <memory>

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

namespace qc::test {

class QmlWindow {
 public:
  explicit QmlWindow(const QByteArray& qml) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Fixture.qml")));
    object_.reset(component.create());
    error_ = component.errorString();
    window_ = qobject_cast<QQuickWindow*>(object_.get());
    if (window_) {
      window_->show();
      window_->requestActivate();
      active_ = QTest::qWaitForWindowActive(window_);
    }
  }

  QQuickWindow* window() const { return window_; }
  bool ok() const { return window_ && active_; }
  QString error() const { return error_; }

  template <typename T = QQuickItem>
  T* find(const char* name) const {
    if (!window_) return nullptr;
    const QString wanted = QString::fromUtf8(name);
    if (T* found = window_->findChild<T*>(wanted)) return found;
    return qobject_cast<T*>(find_item(window_->contentItem(), wanted));
  }

  // How many items of the visual tree carry `name`.
  int count_items(const char* name) const {
    return window_ ? count_items(window_->contentItem(), QString::fromUtf8(name)) : 0;
  }

  // Gives `name` the active focus and answers whether it took it.
  bool focus(const char* name) const {
    QQuickItem* item = find(name);
    if (!item) return false;
    item->forceActiveFocus();
    return window_->activeFocusItem() == item;
  }

 private:
  // Popups and overlays put items outside the window's object tree; walk the visual tree too.
  static QObject* find_item(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QObject* child : item->children())
      if (child->objectName() == name) return child;
    for (QQuickItem* child : item->childItems())
      if (QObject* found = find_item(child, name)) return found;
    return nullptr;
  }

  static int count_items(QQuickItem* item, const QString& name) {
    int n = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems()) n += count_items(child, name);
    return n;
  }

  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
  QQuickWindow* window_ = nullptr;
  bool active_ = false;
  QString error_;
};

}  // namespace qc::test
