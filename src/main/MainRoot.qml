import QtQuick
import Quorline.Toolkit
import Quorline.Workspace

// The root view of the main window: the workspace's frame, with the kit's toasts and dialogs above it.
RootView {
    id: root
    objectName: "root-view"
    property FrameModel frame

    Workspace {
        anchors.fill: parent
        frame: root.frame
        KeyContext.name: "Workspace"
        focus: true
    }
}
