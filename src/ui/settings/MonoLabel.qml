import QtQuick
import Quorline.Metal

// A small monospace pill (a version, a path).
Rectangle {
    id: root
    property string text
    width: label.implicitWidth + 10
    height: label.implicitHeight + 4
    radius: 5
    color: Qt.rgba(ActivePalette.text_primary.r, ActivePalette.text_primary.g, ActivePalette.text_primary.b, 0.06)
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: ActivePalette.text_secondary
        font.family: "Geist Mono"
        font.pixelSize: 11
    }
}
