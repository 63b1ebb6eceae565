#pragma once

#include <QString>
#include <QStringList>

class QQmlEngine;

namespace qc {

// The engine's import paths without Qt's embedded copy of its modules' qmldir files where Qt's
// modules are installed in `qt_qml_dir`: each first import of a Qt module otherwise reads the
// embedded qmldir, looks for its plugin beside it in vain (and through every linked static
// plugin's metadata), and only then finds the installed module. Every other path stays, in order.
QStringList trimmed_import_paths(const QStringList& paths, const QString& qt_qml_dir);

// Our modules (in the resources) first, then the engine's own paths, trimmed as above.
void set_import_paths(QQmlEngine& engine);

}  // namespace qc
