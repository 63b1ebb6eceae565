import QtQuick
import Quorline.Metal

// One entry of a small popup menu.
Rectangle {
    id: root
    property string label: ""
    signal clicked()
    implicitWidth: Math.max(200, text.implicitWidth + 16)
    implicitHeight: 28
    radius: 6
    Accessible.role: Accessible.MenuItem
    Accessible.name: root.label
    Accessible.onPressAction: root.clicked()
    color: mouse.containsMouse ? ActivePalette.hover_veil : "transparent"
    Text { id: text; x: 8; anchors.verticalCenter: parent.verticalCenter; text: root.label; font.pixelSize: 13; color: ActivePalette.text_primary }
    MouseArea { id: mouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.clicked() }
}
