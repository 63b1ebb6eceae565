import QtQuick
import Quorline.Metal

// A round selection mark: the inset field disc, with the accent dot when checked.
FieldSurface {
    id: root
    property bool checked: false
    width: 16
    height: 16
    radius: 8
    Rectangle {
        objectName: "radio-dot-mark"
        visible: root.checked
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: ActivePalette.success
    }
}
