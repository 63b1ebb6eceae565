import QtQuick
import Quorline.Metal
import Quorline.Workspace

// What a surface shows until its feature is built: its name, that it is not built yet, and a
// close button; Escape closes it too.
FocusScope {
    id: root
    property StandIn model
    // The keys come here when it opens, so its Escape reaches it.
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onEscapePressed: if (root.model) root.model.close()

    Text {
        objectName: "stand-in-title"
        x: 20; y: 18
        width: parent.width - 80
        elide: Text.ElideRight
        text: root.model ? root.model.name : ""
        color: ActivePalette.text_primary
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "stand-in-note"
        x: 20; y: 48
        width: parent.width - 40
        wrapMode: Text.Wrap
        text: root.model ? root.model.note : ""
        color: ActivePalette.text_muted
        font.pixelSize: 13
    }
    MetalButton {
        objectName: "stand-in-close"
        anchors.right: parent.right; anchors.rightMargin: 12
        y: 12
        size: Metal.Compact; style: Metal.Ghost
        icon: "x"
        tooltip: "Close"
        onClicked: if (root.model) root.model.close()
    }
}
