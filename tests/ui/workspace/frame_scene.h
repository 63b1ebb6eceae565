#pragma once
// The window's frame in an offscreen window over a real workspace, as the program builds it: the
// frame made in C++ with the test's services, the features the test registers, keys through the
// program's dispatcher and key map.
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QTest>

#include <functional>
#include <memory>

#include "assets/icon_image.h"
#include "settings/settings_service.h"
#include "toolkit/action.h"
#include "toolkit/dispatcher.h"
#include "toolkit/key_map.h"
#include "ui/workspace/feature_host.h"
#include "ui/workspace/frame_model.h"
#include "workspace/workspace.h"

namespace qc::ui::testing {

class FrameScene {
 public:
  // `add_features` registers the features, before the root view loads (as the program does);
  // `prepare_engine` sees the engine before any QML is loaded.
  FrameScene(Workspace* workspace, settings::SettingsService* settings, jobs::Jobs* jobs,
             const toolkit::KeyMap& keys, const toolkit::ActionRegistry& registry,
             const std::function<void(FrameModel&)>& add_features, int width = 1200, int height = 800,
             const std::function<void(QQmlEngine&)>& prepare_engine = {}) {
    if (prepare_engine) prepare_engine(engine_);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    install_icon_provider(engine_);
    toolkit::set_engine_key_map(engine_, &keys);
    WindowServices services;
    services.workspace = workspace;
    services.settings = settings;
    services.jobs = jobs;
    services.key_map = const_cast<toolkit::KeyMap*>(&keys);
    services.clipboard = [this](const QString& text) { copied.push_back(text); };
    services.open_url = [this](const QUrl& url) { opened.push_back(url); };
    frame_ = std::make_unique<FrameModel>(std::move(services));
    if (add_features) add_features(*frame_);
    QQmlComponent component(&engine_);
    component.setData(QByteArray(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Toolkit
import Quorline.Workspace

Window {
    id: win
    property QtObject frame
    Workspace { anchors.fill: parent; frame: win.frame; KeyContext.name: "Workspace"; focus: true }
}
)QML"),
                      QUrl(QStringLiteral("qrc:/test/FrameScene.qml")));
    root_.reset(component.createWithInitialProperties(
        {{QStringLiteral("frame"), QVariant::fromValue<QObject*>(frame_.get())},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height}}));
    error_ = component.errorString();
    window_ = qobject_cast<QQuickWindow*>(root_.get());
    if (!window_) return;
    toolkit::install_key_dispatcher(window_, keys, registry);
    window_->show();
    (void)QTest::qWaitForWindowExposed(window_);
    settle();
  }
  ~FrameScene() {
    root_.reset();  // the views before the frame they bind to
    frame_.reset();
  }

  bool ok() const { return window_ != nullptr; }
  const QString& error() const { return error_; }
  QQuickWindow* window() const { return window_; }
  QQmlEngine& engine() { return engine_; }
  FrameModel& frame() { return *frame_; }

  void settle() {
    QTest::qWait(20);
    if (window_) (void)QQuickTest::qWaitForPolish(window_);
  }
  // The element with that id; a shown one before a hidden one (a list keeps the items it may use
  // again, hidden, with their last ids).
  QQuickItem* item(const QString& name) const {
    if (!window_) return nullptr;
    QQuickItem* hidden = nullptr;
    QQuickItem* shown = find(window_->contentItem(), name, hidden);
    return shown ? shown : hidden;
  }
  bool shown(const QString& name) const {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  QPoint centre(const QString& name) const {
    QQuickItem* i = item(name);
    return i ? i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint() : QPoint();
  }
  // Clicks the centre of an element; false when it is missing or hidden.
  bool click(const QString& name, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
    if (!shown(name)) return false;
    QTest::mouseClick(window_, button, modifiers, centre(name));
    settle();
    return true;
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window_, key, modifiers);
    settle();
  }
  void type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
    settle();
  }
  QImage grab() { return window_->grabWindow(); }

  std::vector<QString> copied;
  std::vector<QUrl> opened;

 private:
  static QQuickItem* find(QQuickItem* at, const QString& name, QQuickItem*& hidden) {
    if (at->objectName() == name) {
      if (at->isVisible()) return at;
      if (!hidden) hidden = at;
    }
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find(child, name, hidden)) return found;
    return nullptr;
  }

  QQmlEngine engine_;
  std::unique_ptr<FrameModel> frame_;
  std::unique_ptr<QObject> root_;
  QQuickWindow* window_ = nullptr;
  QString error_;
};

}  // namespace qc::ui::testing
