import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
ChoiceDropdown {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    choices: slot.part.choices
    current: slot.part.current
    triggerLabel: slot.part.label
    disabled: slot.part.disabled === true
    onActivated: (value) => slot.view.chooseOption(slot.rowId + slot.idSuffix, value, slot.partId)
}
