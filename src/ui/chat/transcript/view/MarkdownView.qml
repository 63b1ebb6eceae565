import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// A reply's markdown, one delegate per block: a streaming reply changes its last blocks only,
// so only they are laid out again. Links open only as http(s) (the model decides).
ColumnLayout {
    id: root
    property QtObject blocks: null
    property QtObject transcript: null
    property string idName: "assistant"
    property int item: -1
    spacing: 8

    Repeater {
        model: root.blocks
        delegate: Item {
            id: block
            required property int index
            required property string kind
            required property string html
            required property string code
            required property string language
            required property int level
            required property int quoteDepth
            required property int listDepth
            required property string marker
            required property int task
            required property bool headerRow
            required property var cells
            readonly property real indent: listDepth * 18 + quoteDepth * 14
            Layout.fillWidth: true
            implicitHeight: content.item ? content.item.implicitHeight : 0

            Repeater {
                model: block.quoteDepth
                Rectangle {
                    required property int index
                    x: index * 14
                    width: 2
                    height: block.height
                    color: ActivePalette.divider
                }
            }
            Text {
                visible: block.marker.length > 0 || block.task > 0
                x: block.indent - 16
                text: block.task === 1 ? "☐" : block.task === 2 ? "☑" : block.marker
                font.pixelSize: 14
                color: ActivePalette.text_muted
            }
            Loader {
                id: content
                x: block.indent
                width: block.width - block.indent
                sourceComponent: block.kind === "code" ? codeBlock
                               : block.kind === "rule" ? ruleBlock
                               : block.kind === "row" ? tableRow : textBlock
            }
            HoverHandler { id: blockHover }
            Component {
                id: textBlock
                Loader { sourceComponent: blockHover.hovered ? editable : plain }
            }
            Component {
                id: editable
                TextEdit {
                    width: block.width - block.indent
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    text: block.html
                    font.pixelSize: block.kind === "heading" ? [0, 22, 19, 17, 15, 14, 14][block.level] : 14
                    font.weight: block.kind === "heading" ? Font.DemiBold : Font.Normal
                    color: ActivePalette.text_primary
                    selectionColor: ActivePalette.hue_blue
                    onLinkActivated: (link) => { if (root.transcript) root.transcript.openLink(link) }
                }
            }
            Component {
                id: plain
                Text {
                    width: block.width - block.indent
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    text: block.html
                    font.pixelSize: block.kind === "heading" ? [0, 22, 19, 17, 15, 14, 14][block.level] : 14
                    font.weight: block.kind === "heading" ? Font.DemiBold : Font.Normal
                    color: ActivePalette.text_primary
                    onLinkActivated: (link) => { if (root.transcript) root.transcript.openLink(link) }
                }
            }
            Component {
                id: codeBlock
                ShadowBox {
                    implicitHeight: codeText.implicitHeight + 24
                    radius: 14
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.well_bottom
                    shadows: ActivePalette.well_shadow
                    Text {
                        id: codeText
                        x: 12
                        y: 12
                        width: parent.width - 56
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        text: block.code
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: ActivePalette.text_primary
                    }
                    // The copy-code button, made while the pointer is over the block.
                    Loader {
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 6
                        active: blockHover.hovered
                        sourceComponent: CopyCodeButton { code: block.code }
                    }
                }
            }
            Component {
                id: ruleBlock
                Item {
                    implicitHeight: 9
                    Rectangle { y: 4; width: parent.width; height: 1; color: ActivePalette.divider }
                }
            }
            Component {
                id: tableRow
                RowLayout {
                    spacing: 0
                    Repeater {
                        model: block.cells
                        Rectangle {
                            required property string modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: cell.implicitHeight + 8
                            color: block.headerRow ? ActivePalette.hover_veil : "transparent"
                            border.width: 1
                            border.color: ActivePalette.divider
                            Text {
                                id: cell
                                x: 6
                                y: 4
                                width: parent.width - 12
                                wrapMode: Text.Wrap
                                textFormat: Text.StyledText
                                text: parent.modelData
                                font.pixelSize: 13
                                font.weight: block.headerRow ? Font.DemiBold : Font.Normal
                                color: ActivePalette.text_primary
                                onLinkActivated: (link) => { if (root.transcript) root.transcript.openLink(link) }
                            }
                        }
                    }
                }
            }
        }
    }
}
