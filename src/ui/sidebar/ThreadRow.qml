import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets

// One thread row, full (three lines) or compact (one line, by kind). What it shows and what a
// click does are the sidebar model's; this lays the row out and forwards input.
Item {
    id: root
    property QtObject sidebar
    property var source
    // A row being released loses its data before its bindings go; these keep them quiet.
    readonly property var rd: source ? source : ({ threadId: "", title: "", projectName: "", monogram: "",
        branch: "", machine: "", worktreeTooltip: "", trailing: "", statusLabel: "", provider: "", prState: "",
        status: 255, dropMode: 3, prNumber: 0, terminals: 0, place: -1, form: 0, colorIndex: 0, quiet: false,
        selected: false, multiSelected: false, armed: false, unsentDraft: false, pinned: false, titlePending: false,
        snoozeOffered: false, renaming: false, remote: false, worktreeMarker: false, badge: false })
    function openSnooze() { snoozeMenu.popup() }
    readonly property string tid: rd.threadId
    readonly property bool full: rd.form === 0
    readonly property int kind: rd.form  // 1 ordinary, 2 snoozed, 3 settled (compact)
    // A handler sees the pointer over the row's buttons too, so the actions never flicker away
    // under the pointer that is about to press them.
    readonly property bool hovered: rowHover.hovered
    HoverHandler { id: rowHover }
    readonly property bool showActions: full ? (rd.armed || hovered) : hovered

    objectName: "thread-" + tid
    width: ListView.view ? ListView.view.width : 260
    height: (full ? 78 : 36) + 2

    Drag.active: mouse.drag.active
    Drag.keys: ["quorline-thread"]
    Drag.source: root
    Drag.hotSpot: Qt.point(20, 18)

    Rectangle {
        id: face
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: root.full ? 14 : 12
        opacity: root.full && root.rd.quiet && root.rd.status === 2 && !root.hovered ? 0.7 : 1
        gradient: root.rd.selected || root.rd.multiSelected ? selectedLook : null
        color: root.rd.selected || root.rd.multiSelected ? "transparent"
             : root.rd.unsentDraft && root.full ? Qt.alpha(ActivePalette.warning, root.hovered ? 0.12 : 0.06)
             : root.hovered ? ActivePalette.hover_veil : "transparent"
        border.width: drop.containsDrag && drop.highlight ? 1 : 0
        border.color: Qt.alpha(ActivePalette.success, 0.7)
    }
    Gradient {
        id: selectedLook
        GradientStop { position: 0; color: root.rd.multiSelected && !root.rd.selected ? Qt.alpha(ActivePalette.info_text, 0.14) : ActivePalette.raised_top }
        GradientStop { position: 1; color: root.rd.multiSelected && !root.rd.selected ? Qt.alpha(ActivePalette.info_text, 0.08) : ActivePalette.raised_bottom }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        drag.target: root.rd.renaming ? null : dragProxy
        onPressed: (m) => { if (m.button === Qt.RightButton) root.sidebar.rightPressed(root.tid) }
        onClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 1) }
        onDoubleClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 2) }
        onExited: root.sidebar.pointerLeft(root.tid)
        onReleased: if (dragProxy.Drag.active) dragProxy.Drag.drop()
    }
    // What the pointer carries while a row is dragged: the title on a raised card.
    Rectangle {
        id: dragProxy
        property string threadId: root.tid
        visible: Drag.active
        width: Math.min(240, dragTitle.implicitWidth + 24); height: dragTitle.implicitHeight + 12
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        Drag.active: mouse.drag.active
        Drag.keys: ["quorline-thread"]
        Drag.hotSpot: Qt.point(12, 12)
        Text { id: dragTitle; anchors.centerIn: parent; text: root.rd.title; color: ActivePalette.text_primary
               font.pixelSize: 13; font.weight: Font.Medium; elide: Text.ElideRight; width: Math.min(implicitWidth, 216) }
        states: State {
            when: dragProxy.Drag.active
            ParentChange { target: dragProxy; parent: root.ListView.view ? root.ListView.view : root }
        }
    }
    DropArea {
        id: drop
        anchors.fill: parent
        enabled: root.rd.dropMode < 3
        keys: ["quorline-thread"]
        readonly property string dragged: drag.source && drag.source.threadId !== undefined ? drag.source.threadId : ""
        readonly property bool highlight: dragged.length > 0 && dragged !== root.tid
                                          && root.sidebar.dropChanges(dragged, root.rd.dropMode)
        onDropped: if (highlight) root.sidebar.dropThread(dragged, root.rd.dropMode)
    }

    // The hover card: hidden over a row whose context menu was asked for, until the pointer leaves.
    ToolTip {
        objectName: "hover-card-" + root.tid
        visible: root.hovered && !root.rd.renaming && root.sidebar.contextMenuThread !== root.tid && !mouse.drag.active
        delay: 700
        // Below the row, so the card never covers the row's own actions.
        x: 12
        y: root.height + 2
        contentItem: HoverCard { facts: root.hovered ? root.sidebar.hoverFacts(root.tid) : ({}) }
    }

    component Title: Item {
        property Item owner
        property real textSize: 14
        property int weight: Font.Medium
        property color tone: ActivePalette.text_primary
        implicitHeight: 24
        Text {
            visible: !owner.rd.renaming
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            text: owner.rd.title
            elide: Text.ElideRight
            font.pixelSize: parent.textSize
            font.weight: parent.weight
            color: parent.tone
            opacity: owner.rd.titlePending ? 0.55 : 1
        }
        Rectangle {
            visible: owner.rd.renaming
            anchors.fill: parent
            radius: 6
            color: ActivePalette.surface_sunken
            border.color: ActivePalette.divider
            TextInput {
                id: renameInput
                objectName: "rename-input"
                anchors.fill: parent
                anchors.leftMargin: 6; anchors.rightMargin: 6
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: parent.parent.textSize
                font.weight: Font.Medium
                color: ActivePalette.text_primary
                clip: true
                property bool done: false
                onVisibleChanged: if (visible) { done = false; text = owner.rd.title; selectAll(); forceActiveFocus() }
                Component.onCompleted: if (visible) { text = owner.rd.title; selectAll(); forceActiveFocus() }
                onAccepted: { done = true; owner.sidebar.finishRename(text) }
                Keys.onEscapePressed: { done = true; owner.sidebar.cancelRename() }
                onActiveFocusChanged: if (!activeFocus && visible && !done) { done = true; owner.sidebar.finishRename(text) }
            }
        }
    }

    component Trailing: Item {
        property Item owner
        // The status or the age at rest; the actions over it under the pointer.
        implicitWidth: Math.max(32, restRow.implicitWidth)
        implicitHeight: 24
        Row {
            id: restRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !owner.showActions
            StatusBadge {
                visible: owner.rd.badge
                threadId: owner.tid
                status: owner.rd.status
                label: owner.rd.statusLabel
                onDismissWoke: owner.sidebar.dismissWoke(owner.tid)
            }
            Text {
                visible: !owner.rd.badge
                text: owner.rd.trailing
                font.family: owner.kind === 2 ? font.family : "Geist Mono"
                font.pixelSize: owner.kind === 2 ? 12 : 11
                color: owner.kind === 2 ? ActivePalette.info_text : ActivePalette.text_muted
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: owner.showActions
            spacing: 2
            MetalButton {
                visible: owner.full && owner.rd.snoozeOffered
                objectName: "snooze-thread-" + owner.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "clock"; tooltip: "Snooze thread"
                onClicked: owner.openSnooze()
            }
            MetalButton {
                visible: owner.kind <= 1
                objectName: "settle-thread-" + owner.tid
                size: Metal.Small
                style: owner.rd.armed ? Metal.Primary : Metal.Ghost
                icon: "check"
                label: owner.full ? (owner.rd.armed ? "Confirm" : "Settle") : ""
                tooltip: owner.full ? "Settle thread" : ""
                onClicked: owner.sidebar.settle(owner.tid)
            }
            MetalButton {
                visible: owner.full && owner.rd.unsentDraft
                objectName: "discard-unsent-" + owner.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "x"; tooltip: "Discard draft"
                onClicked: owner.sidebar.discardUnsent(owner.tid)
            }
            MetalButton {
                visible: owner.kind === 2
                objectName: "wake-thread-" + owner.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "alarm-clock-off"
                onClicked: owner.sidebar.wake(owner.tid)
            }
            MetalButton {
                visible: owner.kind === 3
                objectName: "unsettle-thread-" + owner.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "undo-2"; tooltip: "Un-settle thread"
                onClicked: owner.sidebar.unsettle(owner.tid)
            }
        }
    }

    Menu {
        id: snoozeMenu
        objectName: "snooze-menu-" + root.tid
        width: 220
        Instantiator {
            model: snoozeMenu.visible ? root.sidebar.snoozeMenu(root.tid) : []
            delegate: MenuItem {
                required property var modelData
                required property int index
                objectName: "snooze-preset-" + index
                contentItem: Row {
                    spacing: 16
                    Text { text: modelData.label; color: ActivePalette.text_primary; font.pixelSize: 13; width: 120 }
                    Text { text: modelData.hint; color: ActivePalette.text_muted; font.pixelSize: 12 }
                }
                onTriggered: root.sidebar.snooze(root.tid, index)
            }
            onObjectAdded: (index, object) => snoozeMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => snoozeMenu.removeItem(object)
        }
        MenuSeparator {}
        MenuItem { objectName: "snooze-custom"; text: "Custom…"; onTriggered: root.sidebar.customSnooze(root.tid) }
    }

    // ---- the full row ----
    Column {
        visible: root.full
        x: 10; y: 9
        width: root.width - 20
        Row {
            height: 20
            width: parent.width
            spacing: 6
            Icon { visible: root.rd.unsentDraft; path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text
                   anchors.verticalCenter: parent.verticalCenter }
            CountBadge { label: root.rd.monogram; index: root.rd.colorIndex; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: root.rd.projectName
                width: Math.max(0, parent.width - x - fullTrailing.width - (root.rd.pinned ? 20 : 0))
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: root.rd.quiet ? Font.Normal : Font.Medium
                color: ActivePalette.text_secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                visible: root.rd.pinned
                objectName: "unpin-" + root.tid
                width: 14; height: 20
                Icon { anchors.centerIn: parent; size: 12; path: unpinMouse.containsMouse ? "icons/pin-off.svg" : "icons/pin.svg"
                       color: unpinMouse.containsMouse ? ActivePalette.text_secondary : ActivePalette.text_muted }
                MouseArea { id: unpinMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                            onClicked: root.sidebar.unpin(root.tid) }
            }
        }
        Item {
            width: parent.width; height: 24
            Title {
                owner: root
                anchors.fill: parent
                anchors.topMargin: 2
                weight: root.rd.quiet ? Font.Normal : Font.Medium
                tone: root.rd.quiet ? ActivePalette.text_secondary
                    : (root.rd.status === 1 || root.rd.status === 6 || root.rd.status === 7) ? ActivePalette.text_primary
                    : Qt.alpha(ActivePalette.text_primary, 0.9)
            }
        }
        Row {
            height: 18
            width: parent.width
            spacing: 6
            Icon { visible: root.rd.branch.length === 0; size: 12; color: ActivePalette.text_muted
                   path: root.rd.remote ? "icons/server.svg" : "icons/laptop.svg"; anchors.verticalCenter: parent.verticalCenter }
            Text { visible: root.rd.branch.length === 0; text: root.rd.machine; font.pixelSize: 12
                   color: ActivePalette.text_muted; anchors.verticalCenter: parent.verticalCenter }
            Item {
                visible: root.rd.branch.length > 0 && root.rd.worktreeMarker
                objectName: "worktree-icon-" + root.tid
                width: 12; height: 12
                anchors.verticalCenter: parent.verticalCenter
                opacity: 0.7
                Icon { path: "icons/folder-git-2.svg"; size: 12; color: ActivePalette.text_muted }
                HoverHandler { id: wtHover }
                ToolTip.visible: wtHover.hovered && root.rd.worktreeTooltip.length > 0
                ToolTip.text: root.rd.worktreeTooltip
            }
            Text { visible: root.rd.branch.length > 0; text: root.rd.branch; font.family: "Geist Mono"; font.pixelSize: 11
                   color: ActivePalette.text_muted; elide: Text.ElideRight; anchors.verticalCenter: parent.verticalCenter }
            TerminalIndicator { visible: root.rd.terminals > 0; threadId: root.tid; count: root.rd.terminals
                                anchors.verticalCenter: parent.verticalCenter }
            PullRequestBadge { visible: root.rd.prNumber > 0; number: root.rd.prNumber; state: root.rd.prState
                               anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Trailing {
        id: fullTrailing
        owner: root
        visible: root.full
        x: root.width - width - 10; y: 7
    }
    Row {
        visible: root.full
        anchors.right: parent.right; anchors.rightMargin: 10
        y: 58
        spacing: 6
        Icon { visible: root.rd.remote && root.rd.branch.length > 0; path: "icons/server.svg"; size: 13; color: ActivePalette.text_muted }
        Text { text: root.rd.provider; font.pixelSize: 10; color: ActivePalette.text_muted; opacity: 0.6 }
    }
    Keycap {
        visible: root.sidebar.shortcutHints && root.rd.place >= 0
        anchors.right: parent.right; anchors.rightMargin: 10
        anchors.bottom: parent.bottom; anchors.bottomMargin: 6
        label: "Ctrl+" + (root.rd.place + 1)
    }

    // ---- the compact row ----
    Row {
        visible: !root.full
        x: 10
        height: parent.height
        width: root.width - 20
        spacing: 10
        CountBadge {
            label: root.rd.monogram; index: root.rd.colorIndex
            opacity: root.rd.selected || root.hovered ? 1 : 0.4
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon { visible: root.rd.unsentDraft; path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text
               anchors.verticalCenter: parent.verticalCenter }
        Row {
            width: Math.max(0, parent.width - x - compactTrailing.width - 10)
            height: parent.height
            spacing: 6
            opacity: root.kind === 3 && !root.rd.selected ? 0.85 : 1
            Title {
                owner: root
                width: Math.max(0, parent.width - (root.rd.pinned ? 18 : 0) - (root.rd.terminals > 0 ? 20 : 0)
                                - (root.rd.prNumber > 0 ? 40 : 0))
                anchors.verticalCenter: parent.verticalCenter
                textSize: 13.5
                weight: Font.Normal
                tone: root.rd.selected || root.rd.status === 1 || root.rd.status === 6 ? ActivePalette.text_primary
                    : root.rd.quiet || root.rd.status !== 7 ? Qt.alpha(ActivePalette.text_secondary, 0.7)
                    : ActivePalette.text_muted
            }
            Icon { visible: root.rd.pinned; path: "icons/pin.svg"; size: 12; color: ActivePalette.text_muted
                   anchors.verticalCenter: parent.verticalCenter }
            TerminalIndicator { visible: root.rd.terminals > 0; threadId: root.tid; count: root.rd.terminals
                                anchors.verticalCenter: parent.verticalCenter }
            PullRequestBadge { visible: root.rd.prNumber > 0; number: root.rd.prNumber; state: root.rd.prState
                               anchors.verticalCenter: parent.verticalCenter }
        }
        Trailing { id: compactTrailing; owner: root; anchors.verticalCenter: parent.verticalCenter }
    }
}
