#include "main/plugins_ahead.h"

#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <QQmlEngine>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "jobs/jobs.h"
#include "support/file_text.h"
#include "support/qml_file.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

bool mapped(const QString& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(file.toStdString()) != std::string::npos) return true;
  return false;
}

TEST(PluginsAhead, EachModulesPluginLinesNameItsLibrariesThatExist) {
  test::TempDir qml;
  const auto module = [&qml](const std::string& folder, const std::string& qmldir, const char* library) {
    std::filesystem::create_directories(qml.path() / folder);
    test::write_text(qml.path() / folder / "qmldir", qmldir);
    if (library) test::write_text(qml.path() / folder / library, "");
  };
  module("A", "module A\nplugin aplugin\nclassname APlugin\n", "libaplugin.so");
  module("B/C", "module B.C\n  optional   plugin  cplugin\n", "libcplugin.so");
  module("D", "module D\nD 1.0 D.qml\n", nullptr);               // no plugin
  module("E", "module E\nplugin eplugin\n", nullptr);             // its library is not there
  module("F", "module F\nplugin f1\nplugin f2\n", "libf1.so");    // two, one there
  std::filesystem::copy_file(qml.path() / "F/libf1.so", qml.path() / "F/libf2.so");
  const QString dir = QString::fromStdString(qml.path().string());
  struct Case {
    QStringList uris;
    QStringList files;
  };
  const Case cases[] = {
      {{"A"}, {dir + "/A/libaplugin.so"}},
      {{"B.C"}, {dir + "/B/C/libcplugin.so"}},
      {{"D", "E", "Missing"}, {}},
      {{"F", "A"}, {dir + "/F/libf1.so", dir + "/F/libf2.so", dir + "/A/libaplugin.so"}},
  };
  for (const Case& c : cases) EXPECT_EQ(qml_plugin_files(dir, c.uris), c.files) << c.uris.join(',').toStdString();
}

// The installed Qt has every module the window imports, each with its plugin; once loaded ahead
// they are in memory and the engine's imports of them still work.
TEST(PluginsAhead, TheWindowsQtPluginsAreLoadedAndStillImport) {
  const QStringList files = qml_plugin_files(QLibraryInfo::path(QLibraryInfo::QmlImportsPath), window_qt_modules());
  ASSERT_GE(files.size(), 8) << files.join(' ').toStdString();
  const QString layouts = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + "/QtQuick/Layouts/";
  ASSERT_TRUE(std::any_of(files.begin(), files.end(), [&](const QString& f) { return f.startsWith(layouts); }));
  // Not in memory before (this test's process has made no engine yet).
  EXPECT_GT(std::count_if(files.begin(), files.end(), [](const QString& f) { return !mapped(f); }), 4);
  {
    jobs::Jobs jobs;
    load_qml_plugins_ahead(jobs);
    jobs.wait_idle();
  }
  for (const QString& file : files) EXPECT_TRUE(mapped(file)) << file.toStdString();
  QQmlEngine engine;
  EXPECT_NE(test::make_from_qml_file(engine, "import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Layouts\n"
                                             "import Qt.labs.qmlmodels\nColumnLayout { Button { text: \"go\" } }\n"),
            nullptr);
}

}  // namespace
}  // namespace qc
