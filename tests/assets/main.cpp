#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>

#include "support/qml_warnings.h"

Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qc::test::QmlWarnings& warnings = qc::test::QmlWarnings::watch();
  return warnings.finish(RUN_ALL_TESTS());
}
