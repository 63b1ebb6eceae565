#pragma once

#include <QString>
#include <QStringList>

namespace qc::jobs {
class Jobs;
}

namespace qc {

// The plugin libraries the installed Qt modules `uris` name in their qmldir files under
// `qml_dir` ("QtQuick.Layouts" -> qml_dir/QtQuick/Layouts/lib<plugin>.so), existing ones only.
QStringList qml_plugin_files(const QString& qml_dir, const QStringList& uris);

// Qt's modules the window's QML imports (its own are linked into the program).
QStringList window_qt_modules();

// Loads their plugin libraries on a thread of their own while the start goes on, so that the
// QML loader, whose imports are the start's longest path, finds them in memory instead of
// mapping and relocating each on its own thread.
void load_qml_plugins_ahead(jobs::Jobs& jobs);

}  // namespace qc
