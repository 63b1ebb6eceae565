import QtQuick
import QtQuick.Controls.Basic

// The hover card of a thread row (plain or grouped), below the row so it never covers the row's
// own actions. Hidden while renaming or dragging, and over a row whose context menu was asked
// for until the pointer leaves it. `owner` is the row (`hovered`, `tid`, `rd`, `sidebar`).
ToolTip {
    id: tip
    property Item owner
    property bool dragging: false
    readonly property bool hoveredRow: !!(owner && owner.hovered)
    objectName: owner ? "hover-card-" + owner.tid : ""
    visible: !!(hoveredRow && !owner.rd.renaming && owner.sidebar.contextMenuThread !== owner.tid && !dragging)
    delay: 700
    x: 12
    y: owner ? owner.height + 2 : 0
    // The facts are read as the card opens, so a rename or a new status since the pointer came shows.
    onAboutToShow: card.facts = owner.sidebar.hoverFacts(owner.tid)
    contentItem: HoverCard {
        id: card
        objectName: tip.owner ? "hover-card-facts-" + tip.owner.tid : ""
    }
}
