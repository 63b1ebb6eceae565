import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
MonoLabel {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    text: slot.part.text
}
