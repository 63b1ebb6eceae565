import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
MetalButton {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    size: slot.part.label.length > 0 ? Metal.Regular : Metal.Compact
    style: slot.part.label.length > 0 ? Metal.Default : Metal.Ghost
    label: slot.part.label
    icon: slot.part.icon
    tooltip: slot.part.tooltip
    disabled: slot.part.disabled === true
    onClicked: slot.view.pressButton(slot.rowId + slot.idSuffix, slot.partId)
}
