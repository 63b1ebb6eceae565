import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// The files one turn changed, with their line counts: "Open diff" shows the whole turn, a
// file row that file's diff (the chat view's changes panel).
Item {
    id: root
    property int item: -1
    property transcriptRowView row
    property QtObject transcript
    objectName: Metal.indexedId("turn-changes", root.item)
    implicitHeight: card.implicitHeight + 16

    Rectangle {
        id: card
        y: 16
        width: parent.width
        implicitHeight: column.implicitHeight
        radius: 10
        color: ActivePalette.well_bottom
        border.color: ActivePalette.divider

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 8
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 12
                Text {
                    text: root.row.text
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
                Text { text: root.row.added; font.pointSize: 11.5 * 0.75; font.family: "Geist Mono"; color: ActivePalette.success_text }
                Text { text: root.row.removed; font.pointSize: 11.5 * 0.75; font.family: "Geist Mono"; color: ActivePalette.danger_text }
                Item { Layout.fillWidth: true }
                MetalButton {
                    objectName: Metal.indexedId("changes-open-diff", root.item)
                    size: Metal.Small
                    icon: "file-diff"
                    label: "Open diff"
                    tooltip: "Open the full diff"
                    onClicked: root.transcript.openDiff(root.item, "")
                }
            }
            Repeater {
                model: root.row.files
                delegate: Rectangle {
                    required property changedFileView modelData
                    required property int index
                    objectName: Metal.indexedId(Metal.indexedId("change", root.item), index)
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.bottomMargin: index === root.row.files.length - 1 ? 8 : 0
                    implicitHeight: 28
                    radius: 8
                    color: fileMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 8
                        Image {
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                            sourceSize: Qt.size(14, 14)
                            source: Metal.iconSource(modelData.icon, ActivePalette.text_muted)
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.path
                            elide: Text.ElideMiddle
                            font.family: "Geist Mono"
                            font.pointSize: 12.5 * 0.75
                            color: ActivePalette.text_primary
                        }
                        Text {
                            visible: modelData.binary
                            text: "binary"
                            font.pointSize: 11.5 * 0.75
                            color: ActivePalette.text_muted
                        }
                        Text { visible: !modelData.binary; text: modelData.added; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: ActivePalette.success_text }
                        Text { visible: !modelData.binary; text: modelData.removed; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: ActivePalette.danger_text }
                    }
                    MouseArea {
                        id: fileMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.transcript.openDiff(root.item, modelData.path)
                    }
                }
            }
        }
    }
}
