#pragma once
// The settings window alone in a 1200 x 800 window over a SettingsView, as the tests and the
// benchmarks load it: the window, or none with the QML errors in `error`.
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "assets/icon_image.h"

namespace qc::test {

inline std::unique_ptr<QObject> settings_window_scene(QQmlEngine& engine, QObject* view, QString* error = nullptr) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  install_icon_provider(engine);
  QQmlComponent component(&engine);
  component.setData(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Settings
Window {
    id: win
    width: 1200; height: 800; visible: true
    property QtObject view
    SettingsWindow { anchors.fill: parent; model: win.view }
}
)QML",
                    QUrl(QStringLiteral("qrc:/test/SettingsWindowScene.qml")));
  std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(view)}}));
  if (error) *error = component.errorString();
  return root;
}

}  // namespace qc::test
