#include "support/qml_test_main.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_WorkspacePlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ConnectionsPlugin)

int main(int argc, char** argv) { return qc::test::run_qml_tests(argc, argv); }
