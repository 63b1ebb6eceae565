import QtQuick
import Quorline.Metal
import Quorline.Toolkit

// The settings window in place of the workspace; its pages come with the settings issue.
Rectangle {
    id: root
    property QtObject model
    KeyContext.name: "SettingsView"
    color: ActivePalette.window_bg
    // The keys stay here while it shows, so its Escape reaches it.
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    Text {
        objectName: "settings-title"
        x: 32; y: 28
        text: root.model ? root.model.title : ""
        color: ActivePalette.text_primary
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "settings-note"
        x: 32; y: 64
        text: root.model ? root.model.note : ""
        color: ActivePalette.text_muted
        font.pixelSize: 13
    }
    MetalButton {
        objectName: "settings-close"
        anchors.right: parent.right; anchors.rightMargin: 24
        y: 24
        icon: "x"
        tooltip: "Close"
        onClicked: if (root.model) root.model.close()
    }
}
