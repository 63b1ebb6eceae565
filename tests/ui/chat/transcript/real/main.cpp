#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include "assets/builtin_fonts.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_TranscriptPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ChatDockPlugin)

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qc::install_builtin_fonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
