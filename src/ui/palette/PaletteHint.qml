import QtQuick
import Quorline.Metal

// One footer hint: its keycaps side by side, then what they do.
Row {
    id: root
    property var keys: []
    property string label: ""
    spacing: 4
    Repeater {
        model: root.keys
        Keycap {
            required property string modelData
            label: modelData
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
}
