import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
SettingsInput {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    accessibleName: slot.rowLabel
    width: slot.part.width > 0 ? slot.part.width : 288
    seeded: slot.part.text
    placeholder: slot.part.placeholder
    key: slot.part.key
    masked: slot.part.masked === true
    onCommitted: (text) => slot.view.commitText(slot.part.key, text)
}
