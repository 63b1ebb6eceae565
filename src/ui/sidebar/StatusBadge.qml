import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// The status badge of a row: light (or the alarm clock of Woke) and label in the status colour.
Row {
    id: root
    property string threadId: ""
    property statusBadgeView badge
    readonly property string label: badge.label
    readonly property color tone: Tones.color(ActivePalette, badge.tone)
    signal dismissWoke()

    objectName: "row-status-" + threadId
    spacing: 5
    height: 20

    StatusLed {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        visible: root.badge.light
        led: root.badge.led
        // A row waiting in the list's pool is disabled: its light rests there.
        pulse: root.badge.pulse && root.enabled
    }
    Icon {
        visible: root.badge.woke
        path: root.badge.woke ? "icons/alarm-clock.svg" : ""
        size: 13
        color: root.tone
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }
    Text {
        id: labelText
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: root.label
        textFormat: Text.PlainText
        color: root.tone
        font.pixelSize: 12
        font.weight: Font.Medium
        // A click on the clock or the label dismisses Woke: the area reaches back over the clock
        // and spans the badge's height.
        MouseArea {
            visible: root.badge.woke
            objectName: "dismiss-woke-" + root.threadId
            x: -(13 + root.spacing)
            y: -labelText.y
            width: labelText.width - x
            height: root.height
            cursorShape: Qt.PointingHandCursor
            hoverEnabled: true
            onClicked: root.dismissWoke()
        }
    }
}
