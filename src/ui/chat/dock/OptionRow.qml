import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One option of a question: its number (the digit key) or a check mark when chosen, the
// label and its description.
Rectangle {
    id: root
    property string label: ""
    property string description: ""
    property string number: ""
    property bool chosen: false
    signal clicked()
    implicitHeight: Math.max(26, column.implicitHeight + 6)
    radius: 6
    color: mouse.containsMouse || chosen ? ActivePalette.hover_veil : "transparent"
    MouseArea { id: mouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.clicked() }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 8
        Text {
            Layout.preferredWidth: 14
            text: root.chosen ? "✓" : root.number
            font.pixelSize: 12
            color: root.chosen ? ActivePalette.success_text : ActivePalette.text_muted
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 0
            Text { Layout.fillWidth: true; text: root.label; textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 13; color: ActivePalette.text_primary }
            Text { visible: root.description.length > 0; Layout.fillWidth: true; text: root.description; textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 12; color: ActivePalette.text_muted }
        }
    }
}
