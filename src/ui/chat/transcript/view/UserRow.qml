import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Transcript

// What the user wrote: a bubble on the right, plain text, long messages folded.
ColumnLayout {
    id: root
    property int item: -1
    property transcriptRowView row
    property TranscriptModel transcript: null
    spacing: 4
    HoverHandler { id: hover }
    // The bubble is as wide as its longest line, at most 80 % of the row.
    Text { id: natural; visible: false; text: root.row.text; font.pixelSize: 14 }
    // An attachment's name shrinks inside the bubble: a long one does not make it wider than this.
    Text { id: attachmentsWidth; visible: false; text: root.row.attachments.join("\n"); font.pixelSize: 14 }
    readonly property real attachmentsMax: root.row.attachments.length > 0 ? Math.min(attachmentsWidth.implicitWidth + 24, 240) : 0

    ShadowBox {
        objectName: Metal.indexedId("user-message", root.item)
        Layout.alignment: Qt.AlignRight
        Layout.preferredWidth: Math.min(root.width * 0.8, Math.max(natural.implicitWidth, root.attachmentsMax) + 24 + 4)  // 4: the editor's cursor
        Layout.preferredHeight: body.implicitHeight + 24
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.small_raised_shadow
        ColumnLayout {
            id: body
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            ColumnLayout {
                visible: root.row.attachments.length > 0
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: root.row.attachments
                    RowLayout {
                        required property string modelData
                        required property int index
                        objectName: Metal.indexedId("attachment", index)
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        spacing: 8
                        Image {
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            sourceSize: Qt.size(16, 16)
                            source: Metal.iconSource("icons/file.svg", ActivePalette.text_muted)
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            text: parent.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font.pixelSize: 14
                            color: ActivePalette.text_primary
                        }
                    }
                }
            }
            TextEdit {
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: root.row.text
                font.pixelSize: 14
                color: ActivePalette.text_primary
                selectionColor: ActivePalette.hue_blue
            }
        }
    }
    MetalButton {
        visible: root.row.folds
        objectName: Metal.indexedId("user-unfold", root.item)
        Layout.alignment: Qt.AlignRight
        Layout.topMargin: 6
        size: Metal.Small
        style: Metal.Ghost
        label: root.row.unfoldLabel
        onClicked: root.transcript.toggleMessage(root.item)
    }
    // The time and the copy button show on hover; they are made only then.
    Item {
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: 4
        implicitWidth: meta.item ? (meta.item as Item).implicitWidth : 1
        implicitHeight: 24
        Loader {
            id: meta
            anchors.right: parent.right
            active: hover.hovered
            sourceComponent: RowLayout {
                spacing: 8
                Text {
                    objectName: Metal.indexedId("user-time", root.item)
                    text: root.row.time
                    font.pixelSize: 12
                    color: ActivePalette.text_muted
                    ToolTip.text: root.row.timeTooltip
                    ToolTip.visible: ToolTip.text !== "" && timeHover.hovered
                    ToolTip.delay: 600
                    HoverHandler { id: timeHover }
                }
                MetalButton {
                    objectName: Metal.indexedId("user-copy", root.item)
                    icon: "copy"
                    tooltip: "Copy message"
                    size: Metal.Small
                    style: Metal.Ghost
                    onClicked: root.transcript.copyText(root.row.full)
                }
            }
        }
    }
}
