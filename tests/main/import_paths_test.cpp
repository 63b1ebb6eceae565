#include "main/import_paths.h"

#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <QQmlEngine>

#include <filesystem>
#include <memory>

#include "support/file_text.h"
#include "support/qml_file.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

TEST(ImportPaths, TheEmbeddedQtCopyGoesOnlyWhereQtQuickIsInstalled) {
  test::TempDir installed;
  std::filesystem::create_directories(installed.path() / "QtQuick");
  test::write_text(installed.path() / "QtQuick/qmldir", "module QtQuick\n");
  test::TempDir without;  // Qt's folder without Qt Quick in it
  const QString with_quick = QString::fromStdString(installed.path().string());
  const QString no_quick = QString::fromStdString(without.path().string());
  const QStringList engine_paths = {QStringLiteral("qrc:/qt/qml"), QStringLiteral("/home/u/own-qml"),
                                    QStringLiteral("/opt/app"), QStringLiteral("qrc:/qt-project.org/imports"),
                                    with_quick};
  struct Case {
    const char* what;
    QStringList paths;
    QString qt_dir;
    QStringList expected;
  };
  const Case cases[] = {
      {"installed: the embedded copy goes, the rest keeps its order",
       engine_paths,
       with_quick,
       {QStringLiteral("qrc:/qt/qml"), QStringLiteral("/home/u/own-qml"), QStringLiteral("/opt/app"), with_quick}},
      {"the resource form of the same path goes too",
       {QStringLiteral(":/qt-project.org/imports"), with_quick},
       with_quick,
       {with_quick}},
      {"no Qt Quick in Qt's folder: nothing changes", engine_paths, no_quick, engine_paths},
      {"no Qt folder known: nothing changes", engine_paths, QString(), engine_paths},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed_import_paths(c.paths, c.qt_dir), c.expected) << c.what;
}

// The window's Qt modules and one of ours, with a control of the style the window uses, compile
// with the trimmed paths (the style's files still come from Qt's resources).
TEST(ImportPaths, TheWindowsModulesStillImport) {
  QQmlEngine engine;
  set_import_paths(engine);
  EXPECT_FALSE(engine.importPathList().contains(QStringLiteral("qrc:/qt-project.org/imports")));
  EXPECT_EQ(engine.importPathList().value(0), QStringLiteral("qrc:/qt/qml"));
  EXPECT_NE(test::make_from_qml_file(engine,
                                     "import QtQml\nimport Qt.labs.qmlmodels\nimport QtQuick\nimport QtQuick.Controls.Basic\n"
                                     "import QtQuick.Layouts\nimport QtQuick.Window\nimport Quorline.Metal\n"
                                     "RowLayout { TextField { ToolTip.text: \"tip\" } Divider {} }\n"),
            nullptr);
}

}  // namespace
}  // namespace qc
