import QtQuick
import Quorline.Metal
import Quorline.Settings

// The Archive page's sections in a flickable page: one item draws them, laid out whole when the
// rows change; it stays over the viewport and paints the part of the page in view. A row's
// button and context menu go to the settings view as the page list's rows send them.
Flickable {
    id: page
    property SettingsView view
    property real bodyWidth: 896
    property real gap: 32
    objectName: "settings-scroll"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: rows.contentHeight
    // The content (the search pulse's outline) shows over the rows; it takes no clicks.
    Component.onCompleted: {
        contentItem.objectName = "settings-body"
        contentItem.z = 1
    }

    // The search jump to a section's header: its place on the page.
    function positionViewAtIndex(index, mode) {
        const top = originY - topMargin
        const bottom = originY + contentHeight + bottomMargin - height
        contentY = Math.max(top, Math.min(rows.entryY(index), bottom))
    }

    ArchiveRowsView {
        id: rows
        objectName: "archive-rows"
        Accessible.role: Accessible.List
        // The page's own child, not its content's: it stays over the viewport while the content
        // moves, and only what it paints follows the scroll.
        parent: page
        width: page.width
        height: page.height
        sections: page.visible && page.view ? page.view.sections : null
        page: page
        bodyWidth: page.bodyWidth
        gap: page.gap
        narrow: page.view !== null && page.view.narrowRows
        onButtonPressed: (suffix, id) => page.view.pressButton(suffix, id)
        onMenuRequested: (elementId, x, y) => {
            menuLoader.elementId = elementId
            menuLoader.at = Qt.point(x, y)
            menuLoader.active = true
            menuLoader.item.open()
        }
        // A theme change repaints the page in the new colours.
        readonly property int paletteRevision: ActivePalette.revision
        onPaletteRevisionChanged: rows.update()
    }

    // The search jump's pulse over the first project's header, the section "archive" (at the
    // page's top).
    Item {
        x: rows.bodyX
        width: page.bodyWidth
        height: rows.headerHeight
        TargetOutline { view: page.view; targetId: "archive"; radius: 10 }
    }

    // The row's context menu, made when it opens.
    Loader {
        id: menuLoader
        property point at
        property string elementId
        parent: rows
        active: false
        sourceComponent: EntryMenu {
            objectName: menuLoader.elementId + "-menu"
            x: menuLoader.at.x
            y: menuLoader.at.y
            parent: rows
            entries: rows.contextMenu(menuLoader.elementId)
            minWidth: 180
            onClosed: Qt.callLater(() => { menuLoader.active = false })
            onPicked: (index) => page.view.pickMenu(menuLoader.elementId, "context-menu", index)
        }
    }
}
