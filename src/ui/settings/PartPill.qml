import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
Rectangle {
    id: root
    readonly property RowPartView slot: parent as RowPartView
    readonly property color tint: slot.part.checked === true ? ActivePalette.success_text : ActivePalette.text_muted
    objectName: "platform-" + slot.part.label
    width: pillText.implicitWidth + 14
    height: 20
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, ActivePalette.dark ? 0.16 : 0.10)
    Text {
        id: pillText
        anchors.centerIn: parent
        text: root.slot.part.label
        color: parent.tint
        font.pixelSize: 11
        font.weight: Font.Medium
    }
}
