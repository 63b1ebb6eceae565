#include "main/plugins_ahead.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>

#include "jobs/jobs.h"

namespace qc {

QStringList qml_plugin_files(const QString& qml_dir, const QStringList& uris) {
  QStringList files;
  for (const QString& uri : uris) {
    const QString folder = qml_dir + QLatin1Char('/') + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/'));
    QFile qmldir(folder + QStringLiteral("/qmldir"));
    if (!qmldir.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : qmldir.readAll().split('\n')) {
      QList<QByteArray> words = line.simplified().split(' ');
      if (!words.isEmpty() && words.front() == "optional") words.removeFirst();
      if (words.size() < 2 || words.front() != "plugin") continue;
      const QString file = folder + QStringLiteral("/lib") + QString::fromUtf8(words[1]) + QStringLiteral(".so");
      if (QFileInfo(file).isFile()) files.append(file);
    }
  }
  return files;
}

QStringList window_qt_modules() {
  // In the order the loader meets them.
  return {QStringLiteral("QtQml"),          QStringLiteral("QtQml.Models"),
          QStringLiteral("QtQml.WorkerScript"), QStringLiteral("Qt.labs.qmlmodels"),
          QStringLiteral("QtQuick"),        QStringLiteral("QtQuick.Controls.Basic"),
          QStringLiteral("QtQuick.Layouts"), QStringLiteral("QtQuick.Window"),
          QStringLiteral("QtQuick.Templates"), QStringLiteral("QtQuick.Controls.impl")};
}

void load_qml_plugins_ahead(jobs::Jobs& jobs) {
  jobs.run_long("qml-plugins", [] {
    for (const QString& file :
         qml_plugin_files(QLibraryInfo::path(QLibraryInfo::QmlImportsPath), window_qt_modules())) {
      // The engine loads each again by the same path, which then only counts a reference. A
      // library that fails here fails there too, with the engine's own message.
      QLibrary library(file);
      library.setLoadHints(QLibrary::PreventUnloadHint);
      library.load();
    }
  });
}

}  // namespace qc
