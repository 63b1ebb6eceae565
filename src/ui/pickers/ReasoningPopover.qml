import QtQuick
import Quorline.Metal
import Quorline.Pickers

// The reasoning popover's frame around the rows of the chat view's reasoning list.
PopoverSurface {
    id: root
    property ReasoningPickerModel picker: null
    Repeater {
        model: root.picker ? root.picker.rows : []
        delegate: OptionRow {
            required property optionRowView modelData
            required property int index
            objectName: modelData.id
            width: Math.max(160, implicitWidth)
            label: modelData.label
            description: modelData.description
            descriptionWidth: 224
            descriptionOpacity: 0.8
            tag: modelData.tag
            selected: modelData.selected
            onClicked: root.picker.choose(index)
        }
    }
}
