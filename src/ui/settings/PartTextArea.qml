import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
InstructionsBox {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    accessibleName: slot.rowLabel
    seeded: slot.part.text
    placeholder: slot.part.placeholder
    key: slot.part.key
    onCommitted: (text) => slot.view.commitText(slot.part.key, text)
}
