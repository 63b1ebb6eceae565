#include "main/import_paths.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlEngine>

namespace qc {

namespace {
const QString& embedded_qt_imports() {
  static const QString path(QStringLiteral("qrc:/qt-project.org/imports"));
  return path;
}
}  // namespace

QStringList trimmed_import_paths(const QStringList& paths, const QString& qt_qml_dir) {
  // The installed folder must hold Qt Quick itself; a Qt built without it keeps the embedded files.
  if (qt_qml_dir.isEmpty() || !QFileInfo(qt_qml_dir + QStringLiteral("/QtQuick/qmldir")).isFile()) return paths;
  QStringList kept;
  for (const QString& path : paths)
    if (path != embedded_qt_imports() && path != QStringLiteral(":/qt-project.org/imports")) kept.append(path);
  return kept;
}

void set_import_paths(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.setImportPathList(
      trimmed_import_paths(engine.importPathList(), QLibraryInfo::path(QLibraryInfo::QmlImportsPath)));
}

}  // namespace qc
