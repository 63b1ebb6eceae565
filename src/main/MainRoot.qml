import QtQuick
import Quorline.Toolkit
import Quorline.Workspace

// The root view of the main window: the workspace, with the kit's toasts and dialogs above it.
RootView {
    id: root
    objectName: "root-view"
    property QtObject workspace
    property QtObject sidebar
    property QtObject catalog

    Workspace {
        anchors.fill: parent
        workspace: root.workspace
        sidebar: root.sidebar
        catalog: root.catalog
        KeyContext.name: "Workspace"
        focus: true
    }
}
