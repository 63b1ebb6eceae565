import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// A notice of the session between two hairlines; a compaction with its mark.
RowLayout {
    id: root
    property transcriptRowView row
    spacing: 8
    Rectangle { Layout.fillWidth: true; height: 1; color: ActivePalette.divider }
    Image { visible: root.row.compacted; sourceSize: Qt.size(12, 12); source: Metal.iconSource("minimize-2", ActivePalette.text_muted) }
    Text {
        Layout.maximumWidth: root.width * 0.8
        text: root.row.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        color: ActivePalette.text_muted
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: ActivePalette.divider }
}
