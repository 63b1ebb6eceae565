import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Pickers

// The access popover: one row per offered mode.
PopoverSurface {
    id: root
    property AccessPickerModel picker: null
    Repeater {
        model: root.picker ? root.picker.rows : []
        delegate: OptionRow {
            required property optionRowView modelData
            objectName: modelData.id
            width: Math.max(256, implicitWidth)
            icon: modelData.icon
            label: modelData.label
            description: modelData.description
            selected: modelData.selected
            disabled: modelData.disabled
            onClicked: root.picker.choose(modelData.id)
        }
    }
}
