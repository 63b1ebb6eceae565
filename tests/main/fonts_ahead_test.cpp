#include "main/fonts_ahead.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "jobs/jobs.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

TEST(FontsAhead, TheFamiliesAreInWhenTheWaitReturnsAndNoChangeOfTheDatabaseComesLater) {
  std::atomic<int> changes{0};
  QObject context;
  QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &context, [&changes] { ++changes; },
                   Qt::DirectConnection);
  jobs::Jobs jobs;
  wait_for_fonts(install_fonts_ahead(jobs));
  const int at_the_wait = changes.load();
  EXPECT_GT(at_the_wait, 0);
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains(QStringLiteral("Geist")));
  EXPECT_TRUE(families.contains(QStringLiteral("Geist Mono")));
  // A window made now hears of no change, which would lay out its texts again.
  jobs.wait_idle();
  QCoreApplication::processEvents();
  EXPECT_EQ(changes.load(), at_the_wait);
}

// A module's first import on the QML loader thread waits for a call into the UI thread: the wait
// takes it, or the window's QML would compile only after the fonts.
TEST(FontsAhead, TheQmlLoaderCompilesWhileTheUiThreadWaits) {
  test::TempDir dir;
  test::write_text(dir.path() / "Part.qml", "import QtQuick\nimport QtQuick.Layouts\nRowLayout { Item {} }\n");
  QQmlEngine engine;
  QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromStdString((dir.path() / "Part.qml").string())),
                          QQmlComponent::Asynchronous);
  // What is waited for comes when the QML is compiled, or, failing that, much later.
  auto compiled = std::make_shared<std::promise<void>>();
  auto once = std::make_shared<std::once_flag>();
  const auto done = [compiled, once] { std::call_once(*once, [&] { compiled->set_value(); }); };
  QObject::connect(&component, &QQmlComponent::statusChanged, &component, [done](QQmlComponent::Status s) {
    if (s != QQmlComponent::Loading) done();
  });
  std::thread late([done] {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    done();
  });
  late.detach();
  const auto start = std::chrono::steady_clock::now();
  if (component.isLoading()) wait_for_fonts(compiled->get_future().share());
  EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace qc
