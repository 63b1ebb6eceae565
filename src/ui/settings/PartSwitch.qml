import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
Toggle {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    Accessible.role: Accessible.CheckBox
    Accessible.name: slot.rowLabel
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
    Accessible.onToggleAction: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
    checked: slot.part.checked === true
    onToggleRequested: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
}
