import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// A delegated task's result that went to the agent in the user's name: one collapsed line
// saying so, opened on a click to show what was sent.
ColumnLayout {
    id: root
    property int item: -1
    property transcriptRowView row
    property TranscriptModel transcript: null
    spacing: 4

    Rectangle {
        objectName: Metal.indexedId("delegated-result", root.item)
        Layout.fillWidth: true
        implicitHeight: 24
        radius: 8
        color: mouse.containsMouse ? ActivePalette.hover_veil : "transparent"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            spacing: 6
            Image { sourceSize: Qt.size(16, 16); source: Metal.iconSource("bot", ActivePalette.text_muted) }
            Text {
                Layout.fillWidth: true
                text: root.row.label
                elide: Text.ElideRight
                font.pixelSize: 14
                color: ActivePalette.text_secondary
            }
            Image {
                sourceSize: Qt.size(12, 12)
                source: Metal.iconSource(root.row.expanded ? "chevron-down" : "chevron-right", ActivePalette.text_muted)
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.transcript.toggleMessage(root.item)
        }
    }
    TextEdit {
        visible: root.row.expanded
        objectName: Metal.indexedId("delegated-text", root.item)
        Layout.fillWidth: true
        Layout.leftMargin: 28
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        text: root.row.expanded ? root.row.full : ""
        font.pixelSize: 13
        color: ActivePalette.text_secondary
    }
}
