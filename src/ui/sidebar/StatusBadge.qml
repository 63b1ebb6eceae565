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
    Item {
        visible: root.badge.woke
        objectName: "dismiss-woke-" + root.threadId
        width: wokeRow.implicitWidth; height: 20
        Row {
            id: wokeRow
            spacing: 5
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Icon { path: "icons/alarm-clock.svg"; size: 13; color: root.tone; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Text { text: root.label; textFormat: Text.PlainText; color: root.tone; font.pixelSize: 12; font.weight: Font.Medium }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            hoverEnabled: true
            onClicked: root.dismissWoke()
        }
    }
    Text {
        visible: !root.badge.woke
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: root.label
        textFormat: Text.PlainText
        color: root.tone
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
