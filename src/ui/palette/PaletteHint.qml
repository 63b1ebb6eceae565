import QtQuick
import Quorline.Metal

// One footer hint: its keycaps side by side, then what they do.
Row {
    property var keys: []
    property string label: ""
    spacing: 4
    Repeater {
        model: parent.keys
        Keycap { label: modelData }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.label
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
}
