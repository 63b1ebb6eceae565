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
    readonly property var rd: source ? source : ({ threadId: "", title: "", projectName: "", monogram: "", branch: "", machine: "", worktreeTooltip: "",
        trailing: "", statusLabel: "", provider: "", prState: "", status: 255, dropMode: 3, prNumber: 0, terminals: 0,
        place: -1, form: 0, colorIndex: 0 })
    // The menu is made when first asked for: most rows never open it.
    function openSnooze() {
        snoozeLoader.active = true
        snoozeLoader.item.popup()
    }
    readonly property string tid: rd.threadId
    readonly property bool full: rd.form === 0
    readonly property int kind: rd.form  // 1 ordinary, 2 snoozed, 3 settled (compact)
    // A handler sees the pointer over the row's buttons too, so the actions never flicker away
    // under the pointer that is about to press them.
    readonly property bool hovered: rowHover.hovered
    HoverHandler { id: rowHover }
    readonly property bool showActions: full ? (rd.armed || hovered) : hovered

    objectName: "thread-" + tid
    Accessible.role: Accessible.ListItem
    Accessible.name: rd.title
    width: ListView.view ? ListView.view.width : 260
    height: (full ? 78 : 36) + 2

    Rectangle {
        id: face
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: root.full ? 14 : 12
        opacity: root.full && rd.quiet && rd.status === 2 && !root.hovered ? 0.7 : 1
        gradient: rd.selected || rd.multiSelected ? selectedLook : null
        color: rd.selected || rd.multiSelected ? "transparent"
             : rd.unsentDraft && root.full ? Qt.alpha(ActivePalette.warning, root.hovered ? 0.12 : 0.06)
             : root.hovered ? ActivePalette.hover_veil : "transparent"
        border.width: drop.containsDrag && drop.highlight ? 1 : 0
        border.color: Qt.alpha(ActivePalette.success, 0.7)
    }
    Gradient {
        id: selectedLook
        GradientStop { position: 0; color: rd.multiSelected && !rd.selected ? Qt.alpha(ActivePalette.info_text, 0.14) : ActivePalette.raised_top }
        GradientStop { position: 1; color: rd.multiSelected && !rd.selected ? Qt.alpha(ActivePalette.info_text, 0.08) : ActivePalette.raised_bottom }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        drag.target: rd.renaming ? null : dragProxy
        onPressed: (m) => {
            if (m.button === Qt.RightButton) root.sidebar.rightPressed(root.tid)
            // The card hangs from the pressed point, so the drop lands where the pointer is.
            dragProxy.x = 0
            dragProxy.y = 0
            dragProxy.Drag.hotSpot = Qt.point(m.x, m.y)
        }
        onClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 1) }
        onDoubleClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 2) }
        onExited: root.sidebar.pointerLeft(root.tid)
        // A row being dragged keeps the pointer: the list must not take it for a flick.
        preventStealing: drag.active
        onReleased: dragProxy.Drag.drop()
    }
    // What the pointer carries while a row is dragged: the title on a raised card.
    Rectangle {
        id: dragProxy
        property string threadId: root.tid
        visible: !!(Drag.active)
        width: Math.min(240, dragTitle.implicitWidth + 24); height: dragTitle.implicitHeight + 12
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        Drag.active: mouse.drag.active
        Drag.keys: ["quorline-thread"]
        Text { id: dragTitle; anchors.centerIn: parent; text: rd.title; color: ActivePalette.text_primary
               font.pixelSize: 13; font.weight: Font.Medium; elide: Text.ElideRight; width: Math.min(implicitWidth, 216) }
        states: State {
            when: dragProxy.Drag.active
            ParentChange { target: dragProxy; parent: root.ListView.view ? root.ListView.view : root }
        }
    }
    DropArea {
        id: drop
        anchors.fill: parent
        enabled: rd.dropMode < 3
        keys: ["quorline-thread"]
        readonly property string dragged: drag.source && drag.source.threadId !== undefined ? drag.source.threadId : ""
        readonly property bool highlight: dragged.length > 0 && dragged !== root.tid
                                          && root.sidebar.dropChanges(dragged, rd.dropMode)
        onDropped: if (highlight) root.sidebar.dropThread(dragged, rd.dropMode)
    }

    // The hover card, made only under the pointer.
    Loader {
        active: root.hovered
        sourceComponent: Component { ThreadHoverTip { owner: root; dragging: mouse.drag.active } }
    }

    component Trailing: Item {
        property Item owner
        readonly property var o: owner ? owner : ({ rd: ({ threadId: "", title: "", projectName: "", monogram: "", branch: "", machine: "", worktreeTooltip: "",
            trailing: "", statusLabel: "", provider: "", prState: "", status: 255, dropMode: 3, prNumber: 0,
            terminals: 0, place: -1, form: 0, colorIndex: 0, quiet: false, selected: false, multiSelected: false,
            armed: false, unsentDraft: false, pinned: false, titlePending: false, snoozeOffered: false,
            renaming: false, remote: false, worktreeMarker: false, badge: false }), tid: "", full: false, kind: 0, showActions: false })
        // The status or the age at rest; the actions over it under the pointer.
        implicitWidth: Math.max(32, restRow.implicitWidth)
        implicitHeight: 24
        Row {
            id: restRow
            anchors.right: parent.right
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: !!(!o.showActions)
            StatusBadge {
                visible: !!(o.rd.badge)
                threadId: o.tid
                status: o.rd.status
                label: o.rd.statusLabel
                onDismissWoke: o.sidebar.dismissWoke(o.tid)
            }
            Text {
                visible: !!(!o.rd.badge)
                text: o.rd.trailing
                font.family: o.kind === 2 ? font.family : "Geist Mono"
                font.pixelSize: o.kind === 2 ? 12 : 11
                color: o.kind === 2 ? ActivePalette.info_text : ActivePalette.text_muted
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: !!(o.showActions)
            spacing: 2
            MetalButton {
                visible: !!(o.full && o.rd.snoozeOffered)
                objectName: "snooze-thread-" + o.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "clock"; tooltip: "Snooze thread"
                onClicked: o.openSnooze()
            }
            MetalButton {
                visible: !!(o.kind <= 1)
                objectName: "settle-thread-" + o.tid
                size: Metal.Small
                style: o.rd.armed ? Metal.Primary : Metal.Ghost
                icon: "check"
                label: o.full ? (o.rd.armed ? "Confirm" : "Settle") : ""
                tooltip: o.full ? "Settle thread" : ""
                onClicked: o.sidebar.settle(o.tid)
            }
            MetalButton {
                visible: !!(o.full && o.rd.unsentDraft)
                objectName: "discard-unsent-" + o.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "x"; tooltip: "Discard draft"
                onClicked: o.sidebar.discardUnsent(o.tid)
            }
            MetalButton {
                visible: !!(o.kind === 2)
                objectName: "wake-thread-" + o.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "alarm-clock-off"
                onClicked: o.sidebar.wake(o.tid)
            }
            MetalButton {
                visible: !!(o.kind === 3)
                objectName: "unsettle-thread-" + o.tid
                size: Metal.Small; style: Metal.Ghost
                icon: "undo-2"; tooltip: "Un-settle thread"
                onClicked: o.sidebar.unsettle(o.tid)
            }
        }
    }

    Loader {
        id: snoozeLoader
        active: false
        sourceComponent: snoozeComponent
    }
    Component {
        id: snoozeComponent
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
    }

    // ---- the full row ----
    Column {
        visible: !!(root.full)
        x: 10; y: 9
        width: root.width - 20
        Row {
            height: 20
            width: parent.width
            spacing: 6
            Icon { visible: !!(rd.unsentDraft); path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text
                   anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            CountBadge { label: rd.monogram; index: rd.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Text {
                text: rd.projectName
                width: Math.max(0, parent.width - x - fullTrailing.width - (rd.pinned ? 20 : 0))
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: rd.quiet ? Font.Normal : Font.Medium
                color: ActivePalette.text_secondary
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            }
            Item {
                visible: !!(rd.pinned)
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
            ThreadTitle {
                owner: root
                anchors.fill: parent
                anchors.topMargin: 2
                weight: rd.quiet ? Font.Normal : Font.Medium
                tone: rd.quiet ? ActivePalette.text_secondary
                    : (rd.status === 1 || rd.status === 6 || rd.status === 7) ? ActivePalette.text_primary
                    : Qt.alpha(ActivePalette.text_primary, 0.9)
            }
        }
        Row {
            height: 18
            width: parent.width
            spacing: 6
            Icon { visible: !!((rd.branch || "").length === 0); size: 12; color: ActivePalette.text_muted
                   path: rd.remote ? "icons/server.svg" : "icons/laptop.svg"; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Text { visible: !!((rd.branch || "").length === 0); text: rd.machine; font.pixelSize: 12
                   color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            Item {
                visible: !!((rd.branch || "").length > 0 && rd.worktreeMarker)
                objectName: "worktree-icon-" + root.tid
                width: 12; height: 12
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                opacity: 0.7
                Icon { path: "icons/folder-git-2.svg"; size: 12; color: ActivePalette.text_muted }
                HoverHandler { id: wtHover }
                ToolTip.visible: !!(wtHover.hovered && rd.worktreeTooltip.length > 0)
                ToolTip.text: rd.worktreeTooltip
            }
            Text { visible: !!((rd.branch || "").length > 0); text: rd.branch; font.family: "Geist Mono"; font.pixelSize: 11
                   color: ActivePalette.text_muted; elide: Text.ElideRight; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            TerminalIndicator { visible: !!(rd.terminals > 0); threadId: root.tid; count: rd.terminals
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            PullRequestBadge { visible: !!(rd.prNumber > 0); number: rd.prNumber; state: rd.prState
                               anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        }
    }
    Trailing {
        id: fullTrailing
        owner: root
        visible: !!(root.full)
        x: root.width - width - 10; y: 7
    }
    Row {
        visible: !!(root.full)
        anchors.right: parent.right; anchors.rightMargin: 10
        y: 58
        spacing: 6
        Icon { visible: !!(rd.remote && (rd.branch || "").length > 0); path: "icons/server.svg"; size: 13; color: ActivePalette.text_muted }
        Text { text: rd.provider; font.pixelSize: 10; color: ActivePalette.text_muted; opacity: 0.6 }
    }
    Keycap {
        visible: !!(root.sidebar.shortcutHints && rd.place >= 0)
        anchors.right: parent.right; anchors.rightMargin: 10
        anchors.bottom: parent.bottom; anchors.bottomMargin: 6
        label: "Ctrl+" + (rd.place + 1)
    }

    // ---- the compact row ----
    Row {
        visible: !!(!root.full)
        x: 10
        height: parent.height
        width: root.width - 20
        spacing: 10
        CountBadge {
            label: rd.monogram; index: rd.colorIndex
            opacity: rd.selected || root.hovered ? 1 : 0.4
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        Icon { visible: !!(rd.unsentDraft); path: "icons/square-pen.svg"; size: 12; color: ActivePalette.warning_text
               anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        Row {
            width: Math.max(0, parent.width - x - compactTrailing.width - 10)
            height: parent.height
            spacing: 6
            opacity: root.kind === 3 && !rd.selected ? 0.85 : 1
            ThreadTitle {
                owner: root
                width: Math.max(0, parent.width - (rd.pinned ? 18 : 0) - (rd.terminals > 0 ? 20 : 0)
                                - (rd.prNumber > 0 ? 40 : 0))
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                textSize: 13.5
                weight: Font.Normal
                tone: rd.selected || rd.status === 1 || rd.status === 6 ? ActivePalette.text_primary
                    : rd.quiet || rd.status !== 7 ? Qt.alpha(ActivePalette.text_secondary, 0.7)
                    : ActivePalette.text_muted
            }
            Icon { visible: !!(rd.pinned); path: "icons/pin.svg"; size: 12; color: ActivePalette.text_muted
                   anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            TerminalIndicator { visible: !!(rd.terminals > 0); threadId: root.tid; count: rd.terminals
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
            PullRequestBadge { visible: !!(rd.prNumber > 0); number: rd.prNumber; state: rd.prState
                               anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        }
        Trailing { id: compactTrailing; owner: root; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
    }
}
