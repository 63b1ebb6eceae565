import QtQuick
import Quorline.Metal
import Quorline.Pickers
import Quorline.ChatView

// The folded controls as plain lists: reasoning, Mode (Chat or Plan) and Access.
PopoverSurface {
    id: root
    // The controls row whose folded controls these are.
    property ControlsRowModel model
    width: Math.max(160, implicitWidth)

    Repeater {
        model: root.model ? root.model.overflowRows : []
        delegate: Loader {
            id: entry
            required property overflowRow modelData
            width: root.width - 8
            sourceComponent: modelData.kind === "heading" ? heading
                           : modelData.kind === "separator" ? separator
                           : modelData.kind === "reasoning" ? reasoning : option
            Component {
                id: heading
                Text {
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    leftPadding: 8; topPadding: 6; bottomPadding: 4
                    text: entry.modelData.label
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: ActivePalette.text_muted
                }
            }
            Component {
                id: option
                OptionRow {
                    objectName: entry.modelData.id
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: label
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.onPressAction: root.model.chooseOverflowRow(entry.modelData.id)
                    label: entry.modelData.label
                    selected: entry.modelData.selected
                    onClicked: root.model.chooseOverflowRow(entry.modelData.id)
                }
            }
        }
    }
    Component {
        id: separator
        Item { implicitHeight: 9; Divider { x: 8; y: 4; width: parent.width - 16 } }
    }
    Component {
        id: reasoning
        Column {
            Repeater {
                model: root.model.reasoningPicker ? root.model.reasoningPicker.rows : []
                delegate: OptionRow {
                    required property optionRowView modelData
                    required property int index
                    objectName: modelData.id
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: label
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.onPressAction: root.model.reasoningPicker.choose(index)
                    label: modelData.label
                    selected: modelData.selected
                    onClicked: root.model.reasoningPicker.choose(index)
                }
            }
        }
    }
}
