import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets

// The sidebar: header, then the thread list (sections and shelves, or the search hits). The
// `sidebar` object (SidebarModel) decides everything; this lays it out and forwards input.
Item {
    id: root
    objectName: "sidebar"
    property QtObject workspace
    property QtObject sidebar

    function focusSearch() { header.searchField.forceActiveFocus() }
    Connections {
        target: root.sidebar
        function onFocusSearch() { root.focusSearch() }
    }

    SidebarHeader {
        id: header
        sidebar: root.sidebar
        width: root.width
    }

    ListView {
        id: list
        objectName: !root.sidebar ? "threads" : root.sidebar.searching ? "thread-search-results"
                  : root.sidebar.grouped ? "legacy-threads" : "threads"
        anchors.top: header.bottom
        anchors.bottom: root.bottom
        x: 8
        width: root.width - 16
        clip: true
        spacing: 1
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        model: root.sidebar ? root.sidebar.rows : null

        function report() {
            if (!root.sidebar) return
            const first = Math.max(0, indexAt(10, contentY + 1))
            let last = indexAt(10, contentY + height - 2)
            if (last < 0) last = count - 1
            root.sidebar.setVisibleRange(first, last)
        }
        onContentYChanged: report()
        onHeightChanged: report()
        onCountChanged: report()

        delegate: Loader {
            id: cell
            required property var model
            required property int index
            // Each kind's component reads its row through `rowData`. The list unparents a cell it
            // lets go just before it deletes the cell's model data: the row is unloaded first, so
            // none of its bindings reads through data already gone.
            property var rowData: model ? model : root.emptyRow
            width: ListView.view.width
            sourceComponent: !parent ? null : [draftRow, divider, threadRow, shelf, more, empty, hit, noHits, subagent, legacyGroup,
                              legacyThread, legacyMore, legacyNone][model.kind]
        }
    }

    LegacyProjectDialogs { sidebar: root.sidebar }

    // What a row reads while its cell is being made or released.
    readonly property var emptyRow: ({ threadId: "", text: "", rowKey: "", projectName: "", monogram: "", title: "",
        trailing: "", detail: "", branch: "", machine: "", worktreeTooltip: "", statusLabel: "", provider: "",
        prState: "", colorIndex: 0, hitIndex: 0, dropMode: 3, status: 255, prNumber: 0, terminals: 0, place: -1,
        form: 0, kind: 2, subagentKey: "", icon: "", stopTooltip: "", led: 3, badge: false, accent: false, open: true,
        armed: false, selected: false, multiSelected: false, worktreeMarker: false, remote: false, button: false })

    Component {
        id: threadRow
        ThreadRow { sidebar: root.sidebar; source: parent ? parent.rowData : null; width: list.width }
    }

    Component {
        id: legacyGroup
        LegacyGroupHeader { sidebar: root.sidebar; source: parent ? parent.rowData : null; width: list.width }
    }
    Component {
        id: legacyThread
        LegacyThreadRow { sidebar: root.sidebar; source: parent ? parent.rowData : null; width: list.width
                          shortcutHints: root.sidebar ? root.sidebar.shortcutHints : false }
    }
    Component {
        id: legacyMore
        Rectangle {
            id: legacyMoreItem
            readonly property var row: parent ? parent.rowData : emptyRow
            objectName: "legacy-show-more-" + row.hitIndex
            width: list.width; height: 26; radius: 8
            color: legacyMoreMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
            Text { x: 32; anchors.verticalCenter: parent.verticalCenter; text: legacyMoreItem.row.text; font.pixelSize: 12
                   color: ActivePalette.text_muted }
            MouseArea { id: legacyMoreMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        onClicked: root.sidebar.toggleGroupMore(legacyMoreItem.row.hitIndex) }
        }
    }
    Component {
        id: legacyNone
        Item {
            width: list.width; height: 28
            Text { x: 32; anchors.verticalCenter: parent.verticalCenter; text: "No threads yet"; font.pixelSize: 12
                   color: ActivePalette.text_muted }
        }
    }

    Component {
        id: subagent
        SubagentRow { sidebar: root.sidebar; source: parent ? parent.rowData : null; width: list.width }
    }

    Component {
        id: divider
        Item {
            width: list.width; height: 13
            Rectangle { x: 10; y: 6; width: parent.width - 20; height: 1; color: Qt.alpha(ActivePalette.divider, 0.6) }
        }
    }

    Component {
        id: draftRow
        Item {
            id: draft
            readonly property var row: parent ? parent.rowData : emptyRow
            objectName: "draft-" + row.threadId
            width: list.width; height: 80
            Rectangle {
                anchors.fill: parent; anchors.topMargin: 1; anchors.bottomMargin: 1
                radius: 14
                gradient: draft.row.selected ? selectedDraft : null
                color: draft.row.selected ? "transparent" : Qt.alpha(ActivePalette.warning, draftMouse.containsMouse ? 0.12 : 0.06)
                Gradient {
                    id: selectedDraft
                    GradientStop { position: 0; color: ActivePalette.raised_top }
                    GradientStop { position: 1; color: ActivePalette.raised_bottom }
                }
            }
            MouseArea {
                id: draftMouse
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onClicked: (m) => m.button === Qt.RightButton ? root.sidebar.rightPressed(draft.row.threadId)
                                                               : root.sidebar.activateRow(draft.row.threadId)
            }
            Column {
                x: 10; y: 9; width: parent.width - 20; spacing: 4
                Row {
                    width: parent.width; height: 20; spacing: 6
                    Icon { path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    CountBadge { label: draft.row.monogram; index: draft.row.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Text { text: draft.row.projectName; width: parent.width - 80; elide: Text.ElideRight; font.pixelSize: 12
                           font.weight: Font.Medium; color: ActivePalette.text_secondary; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    MetalButton {
                        objectName: "discard-draft-" + draft.row.threadId
                        opacity: draftMouse.containsMouse || hovered ? 1 : 0
                        size: Metal.Small; style: Metal.Ghost; icon: "x"; tooltip: "Discard draft"
                        onClicked: root.sidebar.discardDraft(draft.row.threadId)
                    }
                }
                Text { text: draft.row.text; width: parent.width; elide: Text.ElideRight; font.pixelSize: 14
                       font.weight: Font.Medium; color: Qt.alpha(ActivePalette.text_primary, 0.9) }
            }
        }
    }

    Component {
        id: shelf
        Item {
            id: shelfItem
            readonly property var row: parent ? parent.rowData : emptyRow
            objectName: row.rowKey
            width: list.width
            height: 32
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width; height: 32; radius: 10
                color: shelfDrop.containsDrag && shelfDrop.highlight ? Qt.alpha(ActivePalette.success, 0.15)
                     : shelfMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                Row {
                    x: 8; spacing: 8; width: parent.width - 16
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    readonly property color tone: shelfItem.row.accent ? ActivePalette.info_text : ActivePalette.text_muted
                    Text { id: shelfLabel; text: shelfItem.row.text; font.pixelSize: 12; font.weight: Font.Medium; color: parent.tone }
                    Rectangle { width: parent.width - shelfLabel.width - 36; height: 1; anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                color: shelfItem.row.accent ? Qt.alpha(ActivePalette.info_text, 0.25) : ActivePalette.divider }
                    Icon { name: "chevron-down"; rotation: shelfItem.row.open ? 180 : 0; size: 12
                           color: parent.tone; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                }
                MouseArea { id: shelfMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                            onClicked: root.sidebar.toggleShelf(shelfItem.row.rowKey) }
                DropArea {
                    id: shelfDrop
                    anchors.fill: parent
                    enabled: shelfItem.row.dropMode < 3
                    keys: ["quorline-thread"]
                    readonly property string dragged: drag.source && drag.source.threadId !== undefined ? drag.source.threadId : ""
                    readonly property bool highlight: dragged.length > 0 && root.sidebar.dropChanges(dragged, 2)
                    onDropped: if (highlight) root.sidebar.dropThread(dragged, 2)
                }
            }
        }
    }

    Component {
        id: more
        Rectangle {
            id: moreItem
            objectName: "settled-more"
            readonly property var row: parent ? parent.rowData : emptyRow
            width: list.width; height: 36; radius: 12
            color: moreMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
            Row {
                x: 10; spacing: 10; anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                Icon { name: "plus"; path: "icons/plus.svg"; size: 16; color: moreLabel.color }
                Text { id: moreLabel; text: moreItem.row.text; font.pixelSize: 13
                       color: moreMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_muted }
            }
            MouseArea { id: moreMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        onClicked: root.sidebar.showMoreSettled() }
        }
    }

    Component {
        id: empty
        Column {
            id: emptyItem
            readonly property var row: parent ? parent.rowData : emptyRow
            objectName: "empty-state"
            width: list.width
            topPadding: 24; bottomPadding: 24; spacing: 10
            Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: emptyItem.row.text
                   font.pixelSize: 12; color: ActivePalette.text_muted }
            MetalButton {
                visible: emptyItem.row.button
                objectName: "empty-add-project"
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "plus"; label: "Add project"
                onClicked: root.sidebar.addProject()
            }
        }
    }

    Component {
        id: hit
        Rectangle {
            id: hitItem
            readonly property var row: parent ? parent.rowData : emptyRow
            objectName: "search-hit-" + row.hitIndex
            width: list.width
            height: Math.max(36, hitColumn.implicitHeight + 8)
            radius: 12
            color: row.highlighted ? ActivePalette.hover_veil : hitMouse.containsMouse ? Qt.alpha(ActivePalette.hover_veil, 0.5) : "transparent"
            MouseArea { id: hitMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        onClicked: root.sidebar.clickHit(hitItem.row.hitIndex) }
            Row {
                x: 10; spacing: 10; width: parent.width - 20
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                CountBadge { label: hitItem.row.monogram; index: hitItem.row.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                Column {
                    id: hitColumn
                    width: parent.width - 40
                    Row {
                        width: parent.width; spacing: 8
                        Text { text: hitItem.row.title; width: parent.width - age.width - 8; elide: Text.ElideRight; font.pixelSize: 14
                               color: hitItem.row.highlighted ? ActivePalette.text_primary : ActivePalette.text_secondary }
                        Text { id: age; text: hitItem.row.trailing; font.family: "Geist Mono"; font.pixelSize: 11
                               color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    }
                    Text { visible: hitItem.row.detail.length > 0; text: hitItem.row.detail; width: parent.width
                           elide: Text.ElideRight; font.pixelSize: 12; color: ActivePalette.text_muted }
                }
            }
        }
    }

    Component {
        id: noHits
        Text {
            objectName: "no-threads-found"
            width: list.width
            topPadding: 24; bottomPadding: 24
            horizontalAlignment: Text.AlignHCenter
            text: "No threads found"
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
    }
}
