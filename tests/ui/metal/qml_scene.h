#pragma once
// A small offscreen QML scene for the design-kit tests: loads QML text that imports the kit,
// finds elements by objectName and clicks them like a user.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

#include "assets/icon_image.h"
#include "ui/metal/theme.h"

namespace qc::metal::testing {

class QmlScene {
 public:
  // The kit draws with `theme` when given, else with a theme of the scene's own engine; `prepare`
  // sees the engine before the scene is made.
  explicit QmlScene(const QByteArray& qml, const QUrl& url = QUrl(QStringLiteral("qrc:/test/Scene.qml")),
                    ThemeState* theme = nullptr, const std::function<void(QQmlEngine&)>& prepare = {}) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (theme) provide_theme(engine_, *theme);
    if (prepare) prepare(engine_);
    install_icon_provider(engine_);
    QQmlComponent component(&engine_);
    component.setData(qml, url);
    root_.reset(component.create());
    error_ = component.errorString();
    window_ = qobject_cast<QQuickWindow*>(root_.get());
    if (window_) {
      window_->show();
      (void)QTest::qWaitForWindowExposed(window_);
    }
  }

  bool ok() const { return window_ != nullptr; }
  const QString& error() const { return error_; }
  QQuickWindow* window() const { return window_; }
  QObject* root() const { return root_.get(); }
  QQmlEngine& engine() { return engine_; }
  ThemeState& theme() { return theme_of(&engine_); }

  // Walks the visual tree: repeated parts and popup contents are not always QObject
  // children of the element that made them, and popups sit on the window's overlay.
  QQuickItem* item(const QString& name) const { return find(window_->contentItem(), name); }
  QObject* object(const QString& name) const { return root_->findChild<QObject*>(name); }

  // Clicks the centre of an element; false when it is missing or not visible.
  bool click(const QString& name) {
    QQuickItem* i = item(name);
    if (!i || !i->isVisible()) return false;
    const QPointF c = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, c.toPoint());
    QTest::qWait(10);
    return true;
  }

  QImage grab() { return window_->grabWindow(); }

 private:
  static QQuickItem* find(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }

  QQmlEngine engine_;
  std::unique_ptr<QObject> root_;
  QQuickWindow* window_ = nullptr;
  QString error_;
};

}  // namespace qc::metal::testing
