import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import Qt.labs.qmlmodels
import "tones.js" as Tones

// The sidebar: header, then the thread list (sections and shelves, or the search hits). The
// `sidebar` object (SidebarModel) and its parts decide everything; this lays it out and forwards
// input to the part that owns it.
Item {
    id: root
    objectName: "sidebar"
    property SidebarModel model
    readonly property SidebarModel sidebar: model

    function focusSearch() { header.searchField.forceActiveFocus() }
    Connections {
        target: root.sidebar
        function onFocusSearch() { root.focusSearch() }
    }

    SidebarHeader {
        id: header
        model: root.sidebar ? root.sidebar.header : null
        options: root.sidebar ? root.sidebar.options : null
        width: root.width
    }

    ListView {
        id: list
        objectName: root.sidebar ? root.sidebar.header.look.listName : "threads"
        anchors.top: header.bottom
        anchors.bottom: root.bottom
        x: 8
        width: root.width - 16
        clip: true
        spacing: 1
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        // Rows that scroll away wait in a pool for the next row of their kind: made once, not
        // made and destroyed on every step.
        reuseItems: true
        // No rows kept beyond the view: a pooled row is shown again in the frame it comes into
        // view, and every row held off-screen is one more the renderer walks on each step.
        cacheBuffer: 0
        // No current row, so no highlight animating after it while rows are remade.
        currentIndex: -1
        highlightFollowsCurrentItem: false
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

        // Each kind of row gets its view from its own typed role.
        delegate: DelegateChooser {
            role: "kind"
            // Full and compact thread rows wait in pools of their own: a reused row keeps its layout.
            DelegateChoice { roleValue: "thread"; ThreadRow { sidebar: root.sidebar } }
            DelegateChoice { roleValue: "compactThread"; ThreadRow { sidebar: root.sidebar } }
            DelegateChoice { roleValue: "draft"; DraftRow {} }
            DelegateChoice { roleValue: "divider"; ListDivider {} }
            DelegateChoice { roleValue: "shelf"; ShelfRow {} }
            DelegateChoice { roleValue: "more"; SettledMoreRow {} }
            DelegateChoice { roleValue: "empty"; EmptyRow {} }
            DelegateChoice { roleValue: "hit"; HitRow {} }
            DelegateChoice { roleValue: "noHits"; NoHitsRow {} }
            DelegateChoice {
                roleValue: "subagent"
                SubagentRow {
                    required property subagentRowView subagent
                    property bool pooled: false
                    ListView.onPooled: pooled = true
                    ListView.onReused: pooled = false
                    enabled: !pooled
                    row: subagent
                    onOpenRequested: (key) => root.sidebar.rowActions.openSubagent(key)
                    onStopRequested: (key) => root.sidebar.rowActions.stopSubagent(key)
                    width: ListView.view ? ListView.view.width : 260
                }
            }
            DelegateChoice { roleValue: "group"; LegacyGroupHeader { sidebar: root.sidebar } }
            DelegateChoice { roleValue: "legacyThread"; LegacyThreadRow { sidebar: root.sidebar } }
            DelegateChoice { roleValue: "legacyMore"; LegacyMoreRow {} }
            DelegateChoice { roleValue: "legacyNone"; LegacyNoneRow {} }
        }
    }

    // The project menu's dialogs, made when one is first asked for.
    PartLoader { id: projectDialogs; anchors.fill: parent; part: Qt.resolvedUrl("LegacyProjectDialogs.qml") }
    Connections {
        target: root.sidebar ? root.sidebar.projects : null
        function onRenameProjectRequested(project) { projectDialogs.take({model: root.sidebar.projects}).openRename(project) }
        function onProjectGroupingRequested(project) { projectDialogs.take({model: root.sidebar.projects}).openGrouping(project) }
    }

    component ListDivider: Item {
        // Waiting in the list's pool a row is culled by the list (not hidden: that would take
        // its nodes out of the scene and back on reuse), takes no input and answers to no name
        // until it is reused; every row kind below does the same.
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        width: ListView.view ? ListView.view.width : 260
        height: 13
        Rectangle { x: 10; y: 6; width: parent.width - 20; height: 1; color: Qt.alpha(ActivePalette.divider, 0.6) }
    }

    component DraftRow: Item {
        id: draftItem
        required property draftRowView draft
        readonly property rowLook look: draftMouse.containsMouse || discard.hovered ? draft.hover : draft.rest
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "draft-" + draft.threadId
        width: ListView.view ? ListView.view.width : 260
        height: 80
        ShadowBox {
            anchors.fill: parent; anchors.topMargin: 1; anchors.bottomMargin: 1
            radius: 14
            color: draftItem.draft.raised ? "transparent" : Tones.color(ActivePalette, draftItem.look.face)
            gradientFrom: draftItem.draft.raised ? Tones.color(ActivePalette, draftItem.draft.raisedTop) : "transparent"
            gradientTo: draftItem.draft.raised ? Tones.color(ActivePalette, draftItem.draft.raisedBottom) : "transparent"
            shadows: draftItem.draft.raised ? ActivePalette.small_raised_shadow : undefined
        }
        MouseArea {
            id: draftMouse
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: Qt.PointingHandCursor
            onClicked: (m) => m.button === Qt.RightButton ? root.sidebar.hover.rightPressed(draftItem.draft.threadId)
                                                           : root.sidebar.activateRow(draftItem.draft.threadId)
        }
        Column {
            x: 10; y: 9; width: parent.width - 20; spacing: 4
            Row {
                width: parent.width; height: 20; spacing: 6
                Icon { path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                CountBadge { label: draftItem.draft.monogram; index: draftItem.draft.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                Text { text: draftItem.draft.projectName; textFormat: Text.PlainText; width: parent.width - 80; elide: Text.ElideRight; font.pixelSize: 12
                       font.weight: Font.Medium; color: ActivePalette.text_secondary; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                MetalButton {
                    id: discard
                    objectName: "discard-draft-" + draftItem.draft.threadId
                    opacity: draftItem.look.controls
                    size: Metal.Small; style: Metal.Ghost; icon: "x"; tooltip: "Discard draft"
                    onClicked: root.sidebar.rowActions.discardDraft(draftItem.draft.threadId)
                }
            }
            Text { text: draftItem.draft.text; width: parent.width; elide: Text.ElideRight; font.pixelSize: 14
                   font.weight: Font.Medium; color: Qt.alpha(ActivePalette.text_primary, 0.9) }
        }
    }

    component ShelfRow: Item {
        id: shelfItem
        required property shelfRowView shelf
        readonly property rowLook look: shelfDrop.takes ? shelf.drop : shelfMouse.containsMouse ? shelf.hover : shelf.rest
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : shelf.rowKey
        width: ListView.view ? ListView.view.width : 260
        height: 32
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width; height: 32; radius: 10
            color: Tones.color(ActivePalette, shelfItem.look.face)
            Row {
                x: 8; spacing: 8; width: parent.width - 16
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                readonly property color tone: Tones.color(ActivePalette, shelfItem.shelf.tone)
                Text { id: shelfLabel; text: shelfItem.shelf.text; font.pixelSize: 12; font.weight: Font.Medium; color: parent.tone }
                Rectangle { width: parent.width - shelfLabel.width - 36; height: 1; anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            color: Tones.color(ActivePalette, shelfItem.shelf.lineTone) }
                Icon { name: "chevron-down"; rotation: shelfItem.shelf.chevronRotation; size: 12
                       color: parent.tone; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            }
            MouseArea { id: shelfMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        onClicked: root.sidebar.toggleShelf(shelfItem.shelf.rowKey) }
            DropArea {
                id: shelfDrop
                anchors.fill: parent
                enabled: shelfItem.shelf.droppable
                keys: ["quorline-thread"]
                readonly property ThreadDragCard card: drag.source as ThreadDragCard
                readonly property string dragged: card ? card.threadId : ""
                readonly property bool takes: containsDrag && root.sidebar.drops.dropChanges(dragged, shelfItem.shelf.dropMode)
                onDropped: if (takes) root.sidebar.drops.dropThread(dragged, shelfItem.shelf.dropMode)
            }
        }
    }

    component SettledMoreRow: Rectangle {
        id: moreItem
        required property noteRowView note
        readonly property rowLook look: moreMouse.containsMouse ? note.hover : note.rest
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "settled-more"
        width: ListView.view ? ListView.view.width : 260
        height: 36; radius: 12
        color: Tones.color(ActivePalette, look.face)
        Row {
            x: 10; spacing: 10; anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Icon { name: "plus"; path: "icons/plus.svg"; size: 16; color: moreLabel.color }
            Text { id: moreLabel; text: moreItem.note.text; font.pixelSize: 13; color: Tones.color(ActivePalette, moreItem.look.text) }
        }
        MouseArea { id: moreMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                    onClicked: root.sidebar.showMoreSettled() }
    }

    component EmptyRow: Column {
        id: emptyItem
        required property noteRowView note
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "empty-state"
        width: ListView.view ? ListView.view.width : 260
        topPadding: 24; bottomPadding: 24; spacing: 10
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: emptyItem.note.text
               font.pixelSize: 12; color: Tones.color(ActivePalette, emptyItem.note.rest.text) }
        MetalButton {
            visible: emptyItem.note.buttonShown
            objectName: "empty-add-project"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "plus"; label: "Add project"
            onClicked: root.sidebar.header.addProject()
        }
    }

    component HitRow: Rectangle {
        id: hitItem
        required property hitRowView hit
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "search-hit-" + hit.index
        width: ListView.view ? ListView.view.width : 260
        height: Math.max(36, hitColumn.implicitHeight + 8)
        radius: 12
        color: Tones.color(ActivePalette, hitMouse.containsMouse ? hit.hover.face : hit.rest.face)
        MouseArea { id: hitMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                    onClicked: root.sidebar.header.clickHit(hitItem.hit.index) }
        Row {
            x: 10; spacing: 10; width: parent.width - 20
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            CountBadge { label: hitItem.hit.monogram; index: hitItem.hit.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Column {
                id: hitColumn
                width: parent.width - 40
                Row {
                    width: parent.width; spacing: 8
                    Text { text: hitItem.hit.title; textFormat: Text.PlainText; width: parent.width - age.width - 8; elide: Text.ElideRight; font.pixelSize: 14
                           color: Tones.color(ActivePalette, hitItem.hit.titleTone) }
                    Text { id: age; text: hitItem.hit.trailing; font.family: "Geist Mono"; font.pixelSize: 11
                           color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                }
                Text { visible: hitItem.hit.detailShown; text: hitItem.hit.detail; width: parent.width
                       elide: Text.ElideRight; font.pixelSize: 12; color: ActivePalette.text_muted }
            }
        }
    }

    component NoHitsRow: Text {
        required property noteRowView note
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "no-threads-found"
        width: ListView.view ? ListView.view.width : 260
        topPadding: 24; bottomPadding: 24
        horizontalAlignment: Text.AlignHCenter
        text: note.text
        font.pixelSize: 12
        color: Tones.color(ActivePalette, note.rest.text)
    }

    component LegacyMoreRow: Rectangle {
        id: legacyMoreItem
        required property noteRowView note
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        objectName: pooled ? "" : "legacy-show-more-" + note.group
        width: ListView.view ? ListView.view.width : 260
        height: 26; radius: 8
        color: Tones.color(ActivePalette, legacyMoreMouse.containsMouse ? note.hover.face : note.rest.face)
        Text { x: 32; anchors.verticalCenter: parent.verticalCenter; text: legacyMoreItem.note.text; font.pixelSize: 12
               color: Tones.color(ActivePalette, legacyMoreItem.note.rest.text) }
        MouseArea { id: legacyMoreMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                    onClicked: root.sidebar.groups.toggleGroupMore(legacyMoreItem.note.group) }
    }

    component LegacyNoneRow: Item {
        id: legacyNoneItem
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        enabled: !pooled
        required property noteRowView note
        width: ListView.view ? ListView.view.width : 260
        height: 28
        Text { x: 32; anchors.verticalCenter: parent.verticalCenter; text: legacyNoneItem.note.text; font.pixelSize: 12
               color: Tones.color(ActivePalette, legacyNoneItem.note.rest.text) }
    }
}
