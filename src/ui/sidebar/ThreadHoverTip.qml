import QtQuick
import QtQuick.Controls.Basic
import Quorline.Sidebar

// The hover card of a thread row (plain or grouped), below the row so it never covers the row's
// own actions. `shown` is the row's say (under the pointer, not renaming, no context menu asked
// for, not dragged); `owner` is the row it hangs from.
ToolTip {
    id: tip
    property Item owner
    property SidebarHoverCards model  // the hover cards' part of the sidebar model
    property string threadId
    property bool shown: false
    objectName: "hover-card-" + threadId
    visible: shown
    delay: 700
    x: 12
    y: owner ? owner.height + 2 : 0
    // The facts are read as the card opens, so a rename or a new status since the pointer came shows.
    onAboutToShow: card.facts = model.hoverFacts(threadId)
    contentItem: HoverCard {
        id: card
        objectName: "hover-card-facts-" + tip.threadId
    }
}
