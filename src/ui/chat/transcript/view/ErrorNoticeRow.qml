import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// An error of the session, in a thin red ring.
Rectangle {
    id: root
    property transcriptRowView row
    implicitHeight: line.implicitHeight + 12
    radius: 8
    color: Qt.rgba(ActivePalette.danger_text.r, ActivePalette.danger_text.g, ActivePalette.danger_text.b, 0.05)
    border.width: 1
    border.color: Qt.rgba(ActivePalette.danger_text.r, ActivePalette.danger_text.g, ActivePalette.danger_text.b, 0.25)
    RowLayout {
        id: line
        x: 10
        y: 6
        width: parent.width - 20
        spacing: 8
        Image { Layout.alignment: Qt.AlignTop; Layout.topMargin: 2; sourceSize: Qt.size(14, 14); source: Metal.iconSource("circle-alert", ActivePalette.danger_text) }
        TextEdit {
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: root.row.text
            font.pixelSize: 12
            color: ActivePalette.text_primary
        }
    }
}
