import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// The line above a finished turn: "Worked for …", its fold chevron, the cost and the end time.
Item {
    id: root
    property turnHeaderView header
    property TranscriptModel transcript: null
    objectName: Metal.indexedId("turn-fold", header.turnEnd)
    implicitHeight: line.implicitHeight + 12
    HoverHandler { id: hover }

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: 4
        spacing: 4
        Rectangle {
            objectName: Metal.indexedId("turn-fold-toggle", root.header.turnEnd)
            implicitWidth: toggleRow.implicitWidth + 8
            implicitHeight: 23
            radius: 8
            color: toggleMouse.containsMouse && root.header.foldable ? ActivePalette.hover_veil : "transparent"
            RowLayout {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 4
                Text { text: root.header.text; font.pixelSize: 14; color: ActivePalette.text_muted }
                Image {
                    visible: root.header.foldable
                    sourceSize: Qt.size(14, 14)
                    source: Metal.iconSource(root.header.expanded ? "chevron-down" : "chevron-right", ActivePalette.text_muted)
                }
            }
            MouseArea {
                id: toggleMouse
                anchors.fill: parent
                hoverEnabled: true
                enabled: root.header.foldable
                cursorShape: root.header.foldable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.transcript.toggleTurn(root.header.turnEnd)
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            visible: root.header.cost !== ""
            opacity: hover.hovered ? 1 : 0
            text: root.header.cost
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
        Text {
            objectName: "turn-fold-time"
            Layout.rightMargin: 4
            opacity: hover.hovered ? 1 : 0
            text: root.header.time
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ActivePalette.divider }
}
