import QtQuick
import Quorline.Metal
import Quorline.Transcript

// A press in a block of a reply starts a selection that a drag carries into its other blocks;
// a click without a drag ends it, and on a link opens the link. The view finds the block and
// the text position under a point (`located`).
MouseArea {
    id: area
    required property BlockListModel blocks
    required property TranscriptModel transcript
    required property string idName
    required property int blockIndex
    // The block's text while it is drawn (its links are asked on a click).
    property Item textItem: null
    // A point of this area, pressed (`start`) or dragged to.
    signal located(real x, real y, bool start)
    objectName: Metal.indexedId(area.idName + "-select", area.blockIndex)
    enabled: area.blocks !== null
    preventStealing: true
    cursorShape: Qt.IBeamCursor
    property bool moved: false
    onPressed: (mouse) => {
        area.moved = false
        area.forceActiveFocus()
        area.located(mouse.x, mouse.y, true)
    }
    onPositionChanged: (mouse) => {
        area.moved = true
        area.located(mouse.x, mouse.y, false)
    }
    onReleased: (mouse) => {
        if (area.moved) return
        area.blocks.clearSelection()
        const te = area.textItem as TextEdit
        const p = te ? area.mapToItem(te, mouse.x, mouse.y) : Qt.point(0, 0)
        const link = te ? te.linkAt(p.x, p.y) : ""
        if (link.length > 0 && area.transcript) area.transcript.openLink(link)
    }
    onDoubleClicked: area.blocks.selectAll()
    Keys.onPressed: (event) => {
        if (event.matches(StandardKey.Copy)) event.accepted = area.blocks.copySelection()
        else if (event.matches(StandardKey.SelectAll)) { area.blocks.selectAll(); event.accepted = true }
    }
}
