import QtQuick
import Quorline.Metal
import Quorline.Palette

// The command palette's place over the window: a backdrop that closes it, and the palette.
Rectangle {
    id: root
    property PaletteOverlayModel model
    color: ActivePalette.dark ? "#66000000" : "#29000000"
    MouseArea { anchors.fill: parent; hoverEnabled: true; onPressed: root.model.close() }
    Item {
        objectName: "palette-host"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.12
        width: Math.min(600, parent.width - 32)
        height: commandPalette.implicitHeight
        MouseArea { anchors.fill: parent }  // presses inside stay inside
        PalettePanel {
            id: commandPalette
            anchors.fill: parent
            model: root.model ? root.model.palette : null
            onModelChanged: if (model) focusQuery()
        }
    }
}
