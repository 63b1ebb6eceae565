import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// A background task's event: its summary and "Updated", "Finished", "Failed" or "Stopped".
TimelineRow {
    id: root
    property int item: -1
    property transcriptRowView row
    objectName: Metal.indexedId("task-event", root.item)
    icon: "zap"
    iconColor: root.row.labelColor
    Text {
        Layout.fillWidth: true
        text: root.row.summary
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        color: ActivePalette.text_secondary
    }
    Text { text: root.row.label; font.pixelSize: 12; color: root.row.labelColor }
}
