import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript

// A reply's markdown, one delegate per block near the viewport: a long reply makes items only
// for what is on screen and lays the rest out by height. A streaming reply changes its last
// blocks only, so only they are laid out again. Links open only as http(s) (the model decides).
Item {
    id: root
    property BlockListModel blocks: null
    property TranscriptModel transcript: null
    property string idName: "assistant"
    property int item: -1
    // The list this view scrolls in (none: every block has its item) and where the view's row
    // lies in it, so that the viewport is known when either moves.
    property Flickable viewport: null
    property real rowY: 0
    // What stands under the blocks (a reply's copy button and time), drawn in the blocks' own
    // layer, so that far down a huge reply it stays exactly where the last blocks are.
    property Component footer: null
    property real footerHeight: 0
    implicitHeight: (blocks ? blocks.contentHeight : 0) + (footer ? footerHeight : 0)
    // The selection across blocks is the blocks model's; this only forwards the drag and
    // repaints the selected ranges.
    property bool hasSelection: false
    property int selectionRevision: 0

    function place() {
        if (!root.blocks) return
        root.blocks.setWidth(root.width)
        if (!root.viewport) {
            root.blocks.clearViewport()
            return
        }
        const p = root.mapFromItem(root.viewport, 0, 0)
        root.blocks.setViewport(p.y, p.y + root.viewport.height)
    }
    onBlocksChanged: place()
    onWidthChanged: place()
    onRowYChanged: place()
    onViewportChanged: place()
    Component.onCompleted: place()
    Connections {
        target: root.viewport
        ignoreUnknownSignals: true
        function onContentYChanged() { root.place() }
        function onHeightChanged() { root.place() }
        function onOriginYChanged() { root.place() }
    }
    Connections {
        target: root.blocks
        ignoreUnknownSignals: true
        function onSelectionChanged() {
            root.hasSelection = root.blocks.hasSelection()
            root.selectionRevision++
        }
        // A block above the viewport took its measured height: what is read stays in place.
        function onShiftedAbove(delta) {
            if (root.viewport) root.viewport.contentY += delta
        }
    }
    // The block under a point of this view and the text position there.
    function pointAt(item, x, y) {
        const p = item.mapToItem(root, x, y)
        const index = root.blocks.blockAt(p.y)
        for (let i = 0; i < blockLayer.children.length; ++i) {
            const b = blockLayer.children[i]
            if (b.blockIndex !== index) continue
            const te = b.textItem()
            if (te && te.positionAt !== undefined) {
                const q = root.mapToItem(te, p.x, p.y)
                return [index, te.positionAt(q.x, q.y)]
            }
            return [index, p.y < blockLayer.y + b.y + b.height / 2 ? 0 : 1 << 30]
        }
        return [index, p.y < root.blocks.blockTop(index) ? 0 : 1 << 30]
    }

    // A press (`start`) or a drag at a point of a block's selection area.
    function selectAt(item, x, y, start) {
        const at = root.pointAt(item, x, y)
        if (start) root.blocks.selectFrom(at[0], at[1])
        else root.blocks.selectTo(at[0], at[1])
    }

    // The block items, placed from the window's origin. Clipping makes it the batch root of
    // their text, whose vertices would otherwise be placed in the list's coordinates, in floats.
    Item {
        id: blockLayer
        y: root.blocks ? root.blocks.window.origin : 0
        width: root.width
        height: Math.max(0, root.height - y)
        clip: true
        // Before the blocks: a block added at the end goes in before the repeater, and each item
        // after it is put back into the scene. This one moves as the reply grows, and the
        // renderer rebuilds all its batches when such an item is put back.
        Loader {
            y: (root.blocks ? root.blocks.contentHeight : 0) - blockLayer.y
            width: root.width
            height: root.footerHeight
            active: root.footer !== null
            sourceComponent: root.footer
        }
        Repeater {
            model: root.blocks ? root.blocks.window : null
            delegate: Item {
                id: block
                required property int blockIndex
                required property real blockY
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
                required property bool continues
                required property bool continued
                readonly property real indent: listDepth * 18 + quoteDepth * 14
                // The loader of a text block's text (set by the block while it is one).
                property Loader textLoader: null
                function textItem() {
                    return block.textLoader ? block.textLoader.item : null
                }
                y: blockY
                width: root.width
                implicitHeight: content.item ? (content.item as Item).implicitHeight : 0
                height: implicitHeight
                function report() {
                    if (content.item && root.blocks) root.blocks.setBlockHeight(block.blockIndex, block.implicitHeight)
                }
                onImplicitHeightChanged: report()
                Component.onCompleted: report()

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
                // No marker is empty text, which draws nothing: a block made hidden would make
                // the renderer rebuild the whole window's batches in the frame the block arrives.
                Text {
                    x: block.indent - 16
                    text: block.marker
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
                    Item {
                        Binding { target: block; property: "textLoader"; value: textLoader }
                        implicitHeight: textLoader.item ? (textLoader.item as Item).implicitHeight : 0
                        Loader {
                            id: textLoader
                            sourceComponent: blockHover.hovered || root.hasSelection || textSelect.pressed ? editable : plain
                        }
                        // A drag selects from here into the other blocks of the reply.
                        BlockSelectArea {
                            id: textSelect
                            anchors.fill: parent
                            blocks: root.blocks
                            transcript: root.transcript
                            idName: root.idName
                            blockIndex: block.blockIndex
                            textItem: textLoader.item as Item
                            onLocated: (x, y, start) => root.selectAt(textSelect, x, y, start)
                        }
                    }
                }
                Component {
                    id: editable
                    TextEdit {
                        id: editableText
                        width: block.width - block.indent
                        readOnly: true
                        selectByMouse: false
                        textFormat: TextEdit.RichText
                        wrapMode: TextEdit.Wrap
                        text: block.html
                        font.pixelSize: block.kind === "heading" ? [0, 22, 19, 17, 15, 14, 14][block.level] : 14
                        font.weight: block.kind === "heading" ? Font.DemiBold : Font.Normal
                        color: ActivePalette.text_primary
                        selectionColor: ActivePalette.hue_blue
                        onLinkActivated: (link) => { if (root.transcript) root.transcript.openLink(link) }
                        function showSelection() {
                            const r = root.blocks ? root.blocks.selectionIn(block.blockIndex) : [0, 0]
                            if (r[0] !== r[1]) select(r[0], r[1])
                            else deselect()
                        }
                        Component.onCompleted: showSelection()
                        Connections {
                            target: root
                            function onSelectionRevisionChanged() { editableText.showSelection() }
                        }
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
                    // A long code block comes in pieces: one that goes on from the piece above
                    // is drawn up over the space between them, one that goes on below has no
                    // margin there, and the box of each is cut where it joins, so they read as
                    // one block.
                    Item {
                        id: codeItem
                        readonly property bool pieced: block.continues || block.continued
                        readonly property real topPad: block.continues && root.blocks ? -root.blocks.spacing : 12
                        readonly property real bottomPad: block.continued ? 0 : 12
                        implicitHeight: (codeText.item ? (codeText.item as Item).implicitHeight : 0) + topPad + bottomPad
                        Item {
                            y: Math.min(0, parent.topPad)
                            width: parent.width
                            height: parent.height - y
                            clip: codeItem.pieced
                            ShadowBox {
                                y: block.continues ? -40 : 0
                                width: parent.width
                                height: parent.height - y + (block.continued ? 40 : 0)
                                radius: 14
                                // One colour down a run of pieces, so that no seam shows.
                                gradientFrom: codeItem.pieced ? ActivePalette.well_bottom : ActivePalette.well_top
                                gradientTo: ActivePalette.well_bottom
                                shadows: ActivePalette.well_shadow
                            }
                        }
                        // Plain at rest; an item that shows a selection while one may reach it.
                        Loader {
                            id: codeText
                            x: 12
                            y: parent.topPad
                            width: parent.width - 56
                            sourceComponent: blockHover.hovered || root.hasSelection || codeSelect.pressed ? codeEditable : codePlain
                            Binding { target: block; property: "textLoader"; value: codeText }
                        }
                        // A drag selects from inside the code into the other blocks of the reply.
                        BlockSelectArea {
                            id: codeSelect
                            anchors.fill: parent
                            blocks: root.blocks
                            transcript: root.transcript
                            idName: root.idName
                            blockIndex: block.blockIndex
                            textItem: codeText.item as Item
                            onLocated: (x, y, start) => root.selectAt(codeSelect, x, y, start)
                        }
                        Component {
                            id: codePlain
                            Text {
                                objectName: Metal.indexedId(root.idName + "-code", block.blockIndex)
                                width: codeText.width
                                textFormat: Text.PlainText
                                wrapMode: Text.WrapAnywhere
                                text: block.code
                                font.family: "Geist Mono"
                                font.pixelSize: 12
                                color: ActivePalette.text_primary
                            }
                        }
                        Component {
                            id: codeEditable
                            TextEdit {
                                id: codeEdit
                                objectName: Metal.indexedId(root.idName + "-code", block.blockIndex)
                                width: codeText.width
                                readOnly: true
                                selectByMouse: false
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.WrapAnywhere
                                text: block.code
                                font.family: "Geist Mono"
                                font.pixelSize: 12
                                color: ActivePalette.text_primary
                                selectionColor: ActivePalette.hue_blue
                                function showSelection() {
                                    const r = root.blocks ? root.blocks.selectionIn(block.blockIndex) : [0, 0]
                                    if (r[0] !== r[1]) select(r[0], r[1])
                                    else deselect()
                                }
                                Component.onCompleted: showSelection()
                                Connections {
                                    target: root
                                    function onSelectionRevisionChanged() { codeEdit.showSelection() }
                                }
                            }
                        }
                        // The copy-code button, made while the pointer is over the block; on a
                        // piece it copies the whole block.
                        Loader {
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 6
                            active: blockHover.hovered
                            sourceComponent: codeItem.pieced ? copyWholeCode : copyCode
                        }
                        Component {
                            id: copyCode
                            CopyCodeButton { code: block.code }
                        }
                        Component {
                            id: copyWholeCode
                            MetalButton {
                                objectName: Metal.indexedId(root.idName + "-copy-code", block.blockIndex)
                                icon: "copy"
                                tooltip: "Copy"
                                size: Metal.Small
                                style: Metal.Ghost
                                onClicked: root.blocks.copyCode(block.blockIndex)
                            }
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
}
