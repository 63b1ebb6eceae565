import QtQuick
import Quorline.Metal

// A number between a minus and a plus button, with its unit after it. Each button offers the
// number the page computed for it and is disabled at its end of the range.
Row {
    id: root
    property string stepperId
    property var value: 0
    property var less: 0
    property var more: 0
    property bool canLess: false
    property bool canMore: false
    property string unit
    signal stepped(var value)
    spacing: 8

    FieldSurface {
        id: pill
        width: minus.width + number.width + plus.width + 2 * 2 + 6
        height: 30
        Row {
            x: 3
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MetalButton {
                id: minus
                objectName: root.stepperId + "-less"
                Accessible.name: "Decrease"
                anchors.verticalCenter: parent.verticalCenter
                size: Metal.Compact
                style: Metal.Ghost
                icon: "icons/minus.svg"
                disabled: !root.canLess
                onClicked: root.stepped(root.less)
            }
            Text {
                id: number
                objectName: root.stepperId + "-value"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(48, implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                text: String(root.value)
                color: ActivePalette.text_primary
                font.family: "Geist Mono"
                font.pixelSize: 13
            }
            MetalButton {
                id: plus
                objectName: root.stepperId + "-more"
                Accessible.name: "Increase"
                anchors.verticalCenter: parent.verticalCenter
                size: Metal.Compact
                style: Metal.Ghost
                icon: "icons/plus.svg"
                disabled: !root.canMore
                onClicked: root.stepped(root.more)
            }
        }
    }
    Text {
        visible: root.unit.length > 0
        anchors.verticalCenter: pill.verticalCenter
        text: root.unit
        color: ActivePalette.text_muted
        font.pointSize: 12.5 * 0.75
    }
}
