import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// The agent's reply as rendered markdown; the turn's answer carries a copy button and its time.
ColumnLayout {
    id: root
    property int item: -1
    property transcriptRowView row
    property BlockListModel blocks: null
    property TranscriptModel transcript: null
    // The list the row scrolls in and the row's place in it: the reply makes items near the
    // viewport only.
    property Flickable viewport: null
    property real rowY: 0
    spacing: 0
    HoverHandler { id: hover }

    Text {
        visible: root.row.emptyResponse
        Layout.leftMargin: 4
        text: "(empty response)"
        font.pixelSize: 14
        color: ActivePalette.text_muted
    }
    MarkdownView {
        objectName: Metal.indexedId("assistant", root.item)
        visible: !root.row.emptyResponse
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Layout.topMargin: 2
        Layout.bottomMargin: root.row.answer ? 0 : 2
        blocks: root.blocks
        transcript: root.transcript
        item: root.item
        viewport: root.viewport
        rowY: root.rowY
        // The turn's answer carries its copy button and time, made on hover, under its blocks.
        footer: root.row.answer ? answerMeta : null
        footerHeight: 32
    }
    // An empty answer has no blocks to stand under.
    Loader {
        Layout.leftMargin: 4
        active: root.row.emptyResponse && root.row.answer
        visible: active
        sourceComponent: answerMeta
    }
    Component {
        id: answerMeta
        Item {
            implicitHeight: 32
            implicitWidth: meta.item ? (meta.item as Item).implicitWidth : 1
            Loader {
                id: meta
                y: 8
                height: 24
                active: hover.hovered
                sourceComponent: RowLayout {
                    spacing: 8
                    MetalButton {
                        objectName: Metal.indexedId("assistant-copy", root.item)
                        icon: "copy"
                        tooltip: "Copy message"
                        size: Metal.Small
                        style: Metal.Ghost
                        onClicked: root.transcript.copyMessage(root.item)
                    }
                    Text {
                        objectName: Metal.indexedId("assistant-time", root.item)
                        text: root.row.time
                        font.pixelSize: 12
                        color: ActivePalette.text_muted
                    }
                }
            }
        }
    }
}
