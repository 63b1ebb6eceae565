#pragma once
// The body of a QML test binary's main: the offscreen platform unless the caller chose another,
// one application object for all tests, the program's own fonts so text measures the same
// everywhere, and a failure for every QML warning. Each binary imports its QML plugins beside
// its main.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include "assets/builtin_fonts.h"
#include "support/qml_warnings.h"

namespace qc::test {

inline int run_qml_tests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  install_builtin_fonts();
  ::testing::InitGoogleTest(&argc, argv);
  QmlWarnings& warnings = QmlWarnings::watch();
  return warnings.finish(RUN_ALL_TESTS());
}

}  // namespace qc::test
