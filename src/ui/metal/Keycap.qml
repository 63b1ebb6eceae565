import QtQuick
import Quorline.Metal

// A keyboard-key label such as "Esc".
ShadowBox {
    id: root
    property string label: ""
    implicitWidth: Math.max(19, text.implicitWidth + 10)
    implicitHeight: 18
    width: implicitWidth
    height: implicitHeight
    radius: 7
    gradientFrom: ActivePalette.keycap_top
    gradientTo: ActivePalette.keycap_bottom
    shadows: ActivePalette.small_raised_shadow

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font.family: "Geist Mono"
        font.pixelSize: 10
        font.weight: Font.Medium
        color: ActivePalette.text_secondary
    }
}
