// Entry point of the GUI test binaries: one application object for all tests, on the
// offscreen platform unless the caller chose another, and a failure for every QML warning.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "support/qml_warnings.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  qc::test::QmlWarnings& warnings = qc::test::QmlWarnings::watch();
  return warnings.finish(RUN_ALL_TESTS());
}
