import QtQuick
import Quorline.Metal
import Quorline.Assets

// The status badge of a row: light (or the alarm clock of Woke) and label in the status colour.
Row {
    id: root
    property string threadId: ""
    property int status: 255
    property string label: ""
    signal dismissWoke()

    readonly property color tone: [ActivePalette.warning_text, ActivePalette.text_primary, ActivePalette.info_text,
                                   ActivePalette.text_muted, ActivePalette.warning, ActivePalette.danger_text,
                                   ActivePalette.warning, ActivePalette.success_text][Math.min(status, 7)]
    objectName: "row-status-" + threadId
    spacing: 5
    height: 20

    StatusLed {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        visible: root.status !== 3 && root.status !== 6
        led: root.status === 2 || root.status === 7 ? Metal.Green : root.status === 5 ? Metal.Red : Metal.Amber
        pulse: root.status === 1 || root.status === 2
    }
    Item {
        visible: root.status === 6
        objectName: "dismiss-woke-" + root.threadId
        width: wokeRow.implicitWidth; height: 20
        Row {
            id: wokeRow
            spacing: 5
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Icon { path: "icons/alarm-clock.svg"; size: 13; color: root.tone; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Text { text: root.label; color: root.tone; font.pixelSize: 12; font.weight: Font.Medium }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            hoverEnabled: true
            onClicked: root.dismissWoke()
        }
    }
    Text {
        visible: root.status !== 6
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: root.label
        color: root.tone
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
