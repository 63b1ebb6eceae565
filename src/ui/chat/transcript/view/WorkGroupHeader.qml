import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// The one line of a run of tool calls: what was done, or the action in progress.
Rectangle {
    id: root
    property int item: -1
    property transcriptRowView row
    property TranscriptModel transcript: null
    objectName: Metal.indexedId("work-group", root.item)
    implicitHeight: 24
    radius: 8
    color: mouse.containsMouse ? ActivePalette.hover_veil : "transparent"
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.transcript.toggleGroup(root.item)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 2
        anchors.rightMargin: 2
        spacing: 6
        Item {
            implicitWidth: 24
            implicitHeight: 24
            Image {
                anchors.centerIn: parent
                sourceSize: Qt.size(16, 16)
                opacity: root.row.groupIconOpacity
                source: Metal.iconSource(root.row.groupIcon, root.row.groupIconColor)
            }
        }
        Text {
            Layout.fillWidth: true
            text: root.row.groupTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            color: root.row.groupTitleColor
        }
        StatusLed {
            visible: root.row.groupRunning
            objectName: Metal.indexedId("work-group-led", root.item)
            led: Metal.Green
            pulse: true
        }
    }
}
