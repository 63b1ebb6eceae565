import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
SettingsStepper {
    readonly property RowPartView slot: parent as RowPartView
    stepperId: slot.partId
    value: slot.part.number
    less: slot.part.less
    more: slot.part.more
    canLess: slot.part.canLess === true
    canMore: slot.part.canMore === true
    unit: slot.part.text
    onStepped: (value) => slot.view.stepTo(slot.rowId + slot.idSuffix, slot.partId, value)
}
