import QtQuick
import Quorline.Toolkit
import Quorline.Workspace

// The root view of the main window: the workspace, with the kit's toasts and dialogs above it.
RootView {
    id: root
    objectName: "root-view"
    property QtObject workspace

    Workspace {
        anchors.fill: parent
        workspace: root.workspace
        KeyContext.name: "Workspace"
        focus: true
    }
}
