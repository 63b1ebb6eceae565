import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
Row {
    id: root
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    spacing: 6
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: Metal.iconSource("icons/loader-circle.svg", ActivePalette.text_muted)
        sourceSize: Qt.size(12, 12)
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.slot.part.text
        color: ActivePalette.text_muted
        font.pixelSize: 12
    }
}
