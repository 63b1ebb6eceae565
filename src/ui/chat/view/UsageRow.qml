import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// Under the card: the plan limits (opening the usage popover) and the context and speed.
Item {
    id: root
    objectName: "usage-row"
    property QtObject view
    readonly property var u: view.usage
    visible: u.shown === true
    height: visible ? 28 : 0

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.leftMargin: 14
        anchors.rightMargin: 20
        spacing: 12
        MetalButton {
            objectName: "usage-limits"
            label: (root.u.limitsText || "") !== "" ? root.u.limitsText
                   : (root.u.limitBars || []).map(b => b.label + " " + Math.round(b.percent) + "%").join("   ")
            tooltip: root.u.limitsTooltip || ""
            size: Metal.Small
            style: Metal.Ghost
            onClicked: root.view.togglePopover(7)
        }
        Item { Layout.fillWidth: true }
        RowLayout {
            spacing: 8
            Text {
                objectName: "context-metric"
                visible: (root.u.contextText || "") !== ""
                text: (root.u.contextText || "") + " context"
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
            Text {
                visible: root.u.separator === true
                text: "·"
                font.pixelSize: 12
                color: Qt.alpha(ActivePalette.text_muted, 0.6)
            }
            Text {
                objectName: "speed-metric"
                visible: (root.u.speedText || "") !== ""
                text: (root.u.speedText || "") + " tok/s"
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
        }
    }
}
