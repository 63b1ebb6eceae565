#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace qc::test {

// `text` written to a file of its own, compiled on `engine`'s loader thread as the window's QML
// is, then made; the failure says why. The events turn while it compiles.
inline std::unique_ptr<QObject> make_from_qml_file(QQmlEngine& engine, const std::string& text) {
  TempDir dir;
  write_text(dir.path() / "Part.qml", text);
  QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromStdString((dir.path() / "Part.qml").string())),
                          QQmlComponent::Asynchronous);
  QElapsedTimer waited;
  waited.start();
  while (component.isLoading() && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
  std::unique_ptr<QObject> made(component.isReady() ? component.create() : nullptr);
  EXPECT_NE(made, nullptr) << component.errorString().toStdString();
  return made;
}

}  // namespace qc::test
