import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
Row {
    id: root
    readonly property RowPartView slot: parent as RowPartView
    spacing: 3
    Repeater {
        model: root.slot.part.choices
        delegate: Rectangle {
            required property var modelData
            width: 8
            height: 8
            radius: 4
            color: ActivePalette[modelData.label]
        }
    }
}
