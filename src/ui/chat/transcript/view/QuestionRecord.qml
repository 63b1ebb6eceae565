import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// The record of an ask-user call: each question with its answer, and the request's state.
ColumnLayout {
    id: root
    property int item: -1
    property transcriptRowView row
    spacing: 4
    Repeater {
        model: root.row.pairs
        TimelineRow {
            id: pair
            required property questionPairView modelData
            required property int index
            objectName: Metal.indexedId("answer-" + root.item, index)
            icon: "message-circle"
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text { Layout.fillWidth: true; wrapMode: Text.Wrap; text: pair.modelData.question; textFormat: Text.PlainText; font.pixelSize: 14; color: ActivePalette.text_secondary }
                Text { visible: pair.modelData.answer.length > 0; Layout.fillWidth: true; wrapMode: Text.Wrap; text: pair.modelData.answer; textFormat: Text.PlainText; font.pixelSize: 14; color: ActivePalette.text_primary }
                Text {
                    visible: pair.index === 0 && root.row.status !== ""
                    text: root.row.status
                    font.pixelSize: 12
                    color: root.row.statusColor
                }
            }
        }
    }
}
