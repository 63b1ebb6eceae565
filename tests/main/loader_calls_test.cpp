#include "main/loader_calls.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <chrono>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// A UI thread busy with steps of its own (no event loop) that takes the loader's calls between
// them: the QML compiles meanwhile. Without them it would still be loading when the steps end.
TEST(LoaderCalls, TheQmlCompilesWhileTheUiThreadWorksInSteps) {
  test::TempDir dir;
  test::write_text(dir.path() / "Part.qml",
                   "import QtQuick\nimport QtQuick.Layouts\nimport QtQuick.Window\nColumnLayout { Item {} }\n");
  QQmlEngine engine;
  QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromStdString((dir.path() / "Part.qml").string())),
                          QQmlComponent::Asynchronous);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  while (component.isLoading() && Clock::now() - start < std::chrono::seconds(30)) {
    const auto step = Clock::now();
    while (Clock::now() - step < std::chrono::milliseconds(2)) {
    }
    take_loader_calls();
  }
  EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace qc
