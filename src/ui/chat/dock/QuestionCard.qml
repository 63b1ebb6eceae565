import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatDock

// The agent's multiple-choice question: the current one of its questions, answered by a click
// or its digit key; folded to its header on a click.
DockCard {
    id: root
    property DockModel dock: null
    property questionCardView question
    readonly property alias q: root.question

    Rectangle {
        objectName: "question-header"
        width: parent.width
        implicitHeight: Math.max(24, headerColumn.implicitHeight + 4)
        radius: 6
        color: headerMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
        MouseArea { id: headerMouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.dock.toggleQuestionFold() }
        Column {
            id: headerColumn
            x: 28
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - tail.width - 8
            spacing: 4
            Text { text: root.q.header; textFormat: Text.PlainText; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
            Text { visible: root.q.folded; width: parent.width; elide: Text.ElideRight; text: root.q.question; textFormat: Text.PlainText; font.pixelSize: 12; color: ActivePalette.text_secondary }
        }
        Row {
            id: tail
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text { anchors.verticalCenter: parent.verticalCenter; visible: root.q.counter !== ""; text: root.q.counter; font.pixelSize: 10; font.weight: Font.Medium; color: ActivePalette.text_muted }
            Image { anchors.verticalCenter: parent.verticalCenter; sourceSize: Qt.size(12, 12); source: Metal.iconSource(root.q.folded ? "chevron-right" : "chevron-down", ActivePalette.text_muted) }
            MetalButton {
                objectName: "question-dismiss"
                icon: "x"; tooltip: "Dismiss question without answering"; size: Metal.Small; style: Metal.Ghost
                onClicked: root.dock.dismissQuestion()
            }
        }
    }
    Column {
        objectName: "question-body"
        visible: !root.q.folded
        width: parent.width
        leftPadding: 28
        rightPadding: 4
        bottomPadding: 4
        spacing: 2
        Text { width: parent.width - 32; wrapMode: Text.Wrap; text: root.q.question; textFormat: Text.PlainText; font.pixelSize: 14; color: ActivePalette.text_primary; opacity: 0.85 }
        Text { visible: root.q.multi; topPadding: 4; text: "Select one or more options."; font.pixelSize: 12; color: ActivePalette.text_muted }
        Item { width: 1; height: 6 }
        Repeater {
            model: root.q.options
            OptionRow {
                required property var modelData
                required property int index
                objectName: Metal.indexedId("question-option", index)
                width: parent.width - 32
                label: modelData.label
                description: modelData.description
                number: modelData.number
                chosen: modelData.chosen
                onClicked: root.dock.chooseOption(index)
            }
        }
    }
}
