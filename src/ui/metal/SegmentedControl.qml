import QtQuick
import Quorline.Metal

// Two to four exclusive choices in a sunken track. `choices` is [{value, label}]; a click on
// any segment (the selected one too) reports its value through `activated`.
ShadowBox {
    id: root

    property var choices: []
    property var current: undefined
    readonly property var selection: Metal.segmentSelection(choices, current)

    signal activated(int value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    gradientFrom: ActivePalette.well_top
    gradientTo: ActivePalette.well_bottom
    shadows: ActivePalette.well_shadow

    Row {
        id: row
        x: 3
        y: 3
        spacing: 2

        Repeater {
            model: root.choices

            ShadowBox {
                id: segment
                required property var modelData
                required property int index
                readonly property var look: Metal.segmentLook(root.selection[index] === true,
                                                              ActivePalette.revision)
                objectName: Metal.indexedId(root.objectName, index)
                Accessible.role: Accessible.RadioButton
                Accessible.name: segment.modelData.label
                Accessible.checkable: true
                Accessible.checked: root.selection[index] === true
                Accessible.onPressAction: root.activated(segment.modelData.value)
                width: label.implicitWidth + 24
                height: 24
                radius: 12
                gradientFrom: look.raised ? look.top : "transparent"
                gradientTo: look.raised ? look.bottom : "transparent"
                shadows: look.shadows

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.label
                    font.pointSize: 12.5 * 0.75
                    font.weight: Font.Medium
                    color: hover.containsMouse ? segment.look.hoverText : segment.look.text
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: segment.look.pointer ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.activated(segment.modelData.value)
                }
            }
        }
    }
}
