import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// An agent's extension question: its title and the answer, or that it waits.
TimelineRow {
    id: root
    property transcriptRowView row
    objectName: "extension-question"
    icon: "message-circle"
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text { Layout.fillWidth: true; elide: Text.ElideRight; text: root.row.title; textFormat: Text.PlainText; font.pixelSize: 14; color: ActivePalette.text_secondary }
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: root.row.answerText
            textFormat: Text.PlainText
            font.pixelSize: root.row.answered ? 14 : 12
            color: root.row.answerColor
        }
    }
}
