import QtQuick
import Quorline.Metal

// A small tinted badge, usually a count; `index` picks one of the six hues.
ShadowBox {
    id: root
    property string label: ""
    property int index: 0
    readonly property var look: Metal.badgeLook(index, ActivePalette.revision)
    implicitWidth: Math.max(20, text.implicitWidth + 6)
    implicitHeight: 16
    width: implicitWidth
    height: implicitHeight
    radius: 5
    color: look.background

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font.family: "Geist Mono"
        font.pixelSize: 9
        font.weight: Font.Bold
        color: root.look.text
    }
}
