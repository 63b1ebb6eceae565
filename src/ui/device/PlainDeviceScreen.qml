import QtQuick
import Quorline.Metal
import Quorline.Device

// A device tab's view while only its device's name is known.
Item {
    id: root
    property PlainDeviceView view
    Rectangle {
        objectName: "device-screen"
        anchors.fill: parent
        anchors.margins: 12
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: ActivePalette.divider
        Text {
            anchors.centerIn: parent
            text: root.view ? root.view.name : ""
            font.pixelSize: 13
            color: ActivePalette.text_muted
        }
    }
}
