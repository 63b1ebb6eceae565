#pragma once
// The chat view of a pane the test made, in an offscreen window: the scene that holds it, waiting
// for the scene to settle, screenshots into the build folder, and whether an element is shown.
#include <gtest/gtest.h>

#include <QtQuickTest/quicktest.h>
#include <QByteArray>
#include <QDir>
#include <QQmlContext>
#include <QTest>
#include <functional>

#include "ui/chat/view/chat_pane.h"
#include "ui/metal/qml_scene.h"

namespace qc::chat::test {

// A window of `height` pixels whose whole area is a ChatView named "chat-root" showing the pane
// the engine holds as "chatPane".
inline QByteArray chat_scene(int height) {
  return QStringLiteral(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.ChatView

Window {
    width: 900; height: %1
    color: ActivePalette.window_bg
    ChatView { objectName: "chat-root"; anchors.fill: parent; model: chatPane }
}
)QML")
      .arg(height)
      .toUtf8();
}

// The chat view of `pane` (which outlives the scene) in a window of `height` pixels. The view is
// made with its pane, as the window's panel slot loads it; `prepare` sees the engine first.
class ChatScene : public metal::testing::QmlScene {
 public:
  ChatScene(ChatPane& pane, int height, const QUrl& url, metal::ThemeState* theme,
            const std::function<void(QQmlEngine&)>& prepare = {})
      : QmlScene(chat_scene(height), url, theme, [&pane, &prepare](QQmlEngine& engine) {
          if (prepare) prepare(engine);
          engine.rootContext()->setContextProperty(QStringLiteral("chatPane"), &pane);
        }) {}
};

inline void settle(metal::testing::QmlScene& scene) {
  (void)QQuickTest::qWaitForPolish(scene.window());
  QTest::qWait(20);
}

inline void shoot(metal::testing::QmlScene& scene, const QString& name) {
  const QString out = QStringLiteral(QC_CHAT_VIEW_SHOTS);
  QDir().mkpath(out);
  settle(scene);
  const QImage img = scene.grab();
  ASSERT_FALSE(img.isNull());
  ASSERT_TRUE(img.save(out + "/" + name + ".png"));
}

inline bool shown(metal::testing::QmlScene& scene, const char* id) {
  QQuickItem* item = scene.item(id);
  return item && item->isVisible();
}

}  // namespace qc::chat::test
