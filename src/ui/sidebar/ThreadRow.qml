import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// One thread row, full (three lines) or compact (one line, by kind). What it shows is the row's
// (`ThreadRowView`), what a click does the sidebar model's and its parts'; this lays the row out,
// picks the look the pointer calls for and forwards input.
Item {
    id: root
    property SidebarModel sidebar
    required property threadRowView thread
    // A handler sees the pointer over the row's buttons too, so the actions never flicker away
    // under the pointer that is about to press them.
    readonly property bool hovered: rowHover.hovered
    readonly property threadRowLook look: hovered ? root.thread.hover : root.thread.rest
    // The menu is made when first asked for: most rows never open it.
    function openSnooze() {
        snoozeLoader.active = true;
        (snoozeLoader.item as Menu).popup()
    }
    HoverHandler { id: rowHover }
    // A row waiting in the list's pool shows no thread, answers to none and has its menu closed.
    // The list already culls it from drawing; hiding it too would take its nodes out of the scene
    // and put them back on reuse, the costliest part of a scroll step.
    property bool pooled: false
    ListView.onPooled: {
        pooled = true
        if (snoozeLoader.item) (snoozeLoader.item as Menu).close()
    }
    ListView.onReused: pooled = false
    enabled: !pooled
    Accessible.ignored: pooled

    objectName: pooled ? "" : "thread-" + root.thread.threadId
    Accessible.role: Accessible.ListItem
    Accessible.name: root.thread.title
    width: ListView.view ? ListView.view.width : 260
    height: root.thread.height

    // The open (or multi-selected) row is raised: the selection gradient with its shadows.
    ShadowBox {
        id: face
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: root.thread.radius
        opacity: root.look.opacity
        color: root.thread.raised ? "transparent" : Tones.color(ActivePalette, root.look.face)
        gradientFrom: root.thread.raised ? Tones.color(ActivePalette, root.thread.raisedTop) : "transparent"
        gradientTo: root.thread.raised ? Tones.color(ActivePalette, root.thread.raisedBottom) : "transparent"
        shadows: root.thread.raised ? ActivePalette.small_raised_shadow : undefined
    }
    // The ring of a row that takes the dragged thread, made only under such a drag.
    Loader {
        active: drop.takes
        visible: active
        anchors.fill: face
        sourceComponent: Component {
            Rectangle {
                radius: face.radius
                color: "transparent"
                border.width: 1
                border.color: Qt.alpha(ActivePalette.success, 0.7)
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        drag.target: root.thread.draggable ? dragCard.item as Item : null
        onPressed: (m) => {
            if (m.button === Qt.RightButton) root.sidebar.hover.rightPressed(root.thread.threadId)
            if (!root.thread.draggable) return
            dragCard.active = true
            // The card hangs from the pressed point, so the drop lands where the pointer is.
            const card = dragCard.item as ThreadDragCard
            card.x = 0
            card.y = 0
            card.Drag.hotSpot = Qt.point(m.x, m.y)
        }
        onClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.thread.threadId, m.modifiers, 1) }
        onDoubleClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.thread.threadId, m.modifiers, 2) }
        onExited: root.sidebar.hover.pointerLeft(root.thread.threadId)
        // A row being dragged keeps the pointer: the list must not take it for a flick.
        preventStealing: drag.active
        onReleased: if (dragCard.item) (dragCard.item as ThreadDragCard).Drag.drop()
    }
    // What the pointer carries while a row is dragged, made at the row's first press: most rows
    // are never dragged.
    Loader {
        id: dragCard
        active: false
        sourceComponent: Component {
            ThreadDragCard {
                id: dragProxy
                threadId: root.thread.threadId
                title: root.thread.title
                Drag.active: mouse.drag.active
                states: State {
                    when: dragProxy.Drag.active
                    ParentChange { target: dragProxy; parent: root.ListView.view ? root.ListView.view : root }
                }
            }
        }
    }
    DropArea {
        id: drop
        anchors.fill: parent
        enabled: root.thread.droppable
        keys: ["quorline-thread"]
        readonly property ThreadDragCard card: drag.source as ThreadDragCard
        readonly property string dragged: card ? card.threadId : ""
        // Asked only under a drag: a row being made or put away may not have its sidebar yet.
        readonly property bool takes: containsDrag && !!root.sidebar
                                      && root.sidebar.drops.dropChanges(dragged, root.thread.dropMode, root.thread.threadId)
        onDropped: if (takes) root.sidebar.drops.dropThread(dragged, root.thread.dropMode)
    }

    // The hover card, made only under the pointer.
    Loader {
        active: root.hovered
        visible: active
        sourceComponent: Component {
            ThreadHoverTip {
                owner: root
                model: root.sidebar ? root.sidebar.hover : null
                threadId: root.thread.threadId
                shown: root.hovered && root.thread.hoverCard && !mouse.drag.active
            }
        }
    }

    // The status or the age at rest; the actions over it under the pointer.
    // One of the three rests in the slot at a time, each at its right edge: no Row around them.
    component Trailing: Item {
        id: trailing
        readonly property Item rest: root.thread.badgeShown ? statusBadge : root.thread.countdownShown ? countdown : age
        // Under the pointer the buttons take the slot: what sits before it makes room for them.
        implicitWidth: Math.max(32, actions.active ? actions.implicitWidth : rest.implicitWidth)
        implicitHeight: 24
        // Made only on the rows that show one: most rows at rest show their age.
        Loader {
            id: statusBadge
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            active: root.thread.badgeShown
            visible: active && root.look.resting
            sourceComponent: Component {
                StatusBadge {
                    threadId: root.thread.threadId
                    badge: root.thread.statusBadge
                    onDismissWoke: root.sidebar.rowActions.dismissWoke(root.thread.threadId)
                }
            }
        }
        Text {
            id: age
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.resting && root.thread.ageShown
            // A hidden text is not laid out: the age and the countdown share the row's one time.
            text: root.thread.ageShown ? root.thread.trailing : ""
            textFormat: Text.PlainText
            font.family: "Geist Mono"
            font.pixelSize: 11
            color: ActivePalette.text_muted
        }
        Text {
            id: countdown
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.resting && root.thread.countdownShown
            text: root.thread.countdownShown ? root.thread.trailing : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: ActivePalette.info_text
        }
        // Made only under the pointer: a row at rest (nearly every row of a long list, each
        // step of a scroll) carries no buttons.
        Loader {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            active: root.look.actions
            visible: active
            sourceComponent: Component {
                Row {
                    spacing: 2
                    MetalButton {
                        visible: root.thread.snoozeShown
                        objectName: "snooze-thread-" + root.thread.threadId
                        size: Metal.Small; style: Metal.Ghost
                        icon: "clock"; tooltip: "Snooze thread"
                        onClicked: root.openSnooze()
                    }
                    MetalButton {
                        visible: root.thread.settleShown
                        objectName: "settle-thread-" + root.thread.threadId
                        size: Metal.Small
                        style: root.thread.settleStyle
                        icon: "check"
                        label: root.thread.settleLabel
                        tooltip: root.thread.settleTooltip
                        onClicked: root.sidebar.rowActions.settle(root.thread.threadId)
                    }
                    MetalButton {
                        visible: root.thread.discardShown
                        objectName: "discard-unsent-" + root.thread.threadId
                        size: Metal.Small; style: Metal.Ghost
                        icon: "x"; tooltip: "Discard draft"
                        onClicked: root.sidebar.rowActions.discardUnsent(root.thread.threadId)
                    }
                    MetalButton {
                        visible: root.thread.wakeShown
                        objectName: "wake-thread-" + root.thread.threadId
                        size: Metal.Small; style: Metal.Ghost
                        icon: "alarm-clock-off"
                        onClicked: root.sidebar.rowActions.wake(root.thread.threadId)
                    }
                    MetalButton {
                        visible: root.thread.unsettleShown
                        objectName: "unsettle-thread-" + root.thread.threadId
                        size: Metal.Small; style: Metal.Ghost
                        icon: "undo-2"; tooltip: "Un-settle thread"
                        onClicked: root.sidebar.rowActions.unsettle(root.thread.threadId)
                    }
                }
            }
        }
    }

    Loader {
        id: snoozeLoader
        active: false
        visible: active
        sourceComponent: snoozeComponent
    }
    Component {
        id: snoozeComponent
        MetalMenu {
            id: menu
            objectName: "snooze-menu-" + root.thread.threadId
            width: 220
            // Read as it opens: the presets' times are those of that moment.
            property snoozeMenu entries
            onAboutToShow: entries = root.sidebar.rowActions.snoozeMenu(root.thread.threadId)
            Instantiator {
                model: menu.entries.presets
                delegate: MenuItem {
                    id: snoozePreset
                    required property snoozeChoice modelData
                    required property int index
                    objectName: "snooze-preset-" + index
                    contentItem: Row {
                        spacing: 16
                        Text { text: snoozePreset.modelData.label; color: ActivePalette.text_primary; font.pixelSize: 13; width: 120 }
                        Text { text: snoozePreset.modelData.hint; color: ActivePalette.text_muted; font.pixelSize: 12 }
                    }
                    onTriggered: root.sidebar.rowActions.snooze(root.thread.threadId, index)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
            MenuSeparator {}
            MenuItem { objectName: "snooze-custom"; text: menu.entries.custom; onTriggered: root.sidebar.rowActions.customSnooze(root.thread.threadId) }
        }
    }

    // Only the layout the row shows is made: full and compact rows are pooled apart, so a reused
    // row keeps its layout; its optional parts are shown or hidden, not made again.
    // ---- the full row ----
    Loader {
        anchors.fill: parent
        active: root.thread.full
        visible: active
        sourceComponent: Component {
            Item {
                Row {
                    x: 10; y: 9
                    height: 20
                    width: root.width - 20
                    spacing: 6
                    Icon { visible: root.thread.unsent; path: root.thread.unsent ? "icons/square-pen.svg" : ""; size: 12; color: ActivePalette.warning_text
                           anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    CountBadge { label: root.thread.monogram; index: root.thread.colorIndex; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Text {
                        text: root.thread.projectName
                        textFormat: Text.PlainText
                        width: Math.max(0, parent.width - x - fullTrailing.width - (unpin.visible ? unpin.width + 6 : 0))
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.weight: root.thread.projectWeight
                        color: ActivePalette.text_secondary
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    }
                    // Made only on pinned rows.
                    Loader {
                        id: unpin
                        active: root.thread.pinned
                        visible: active
                        width: 14; height: 20
                        sourceComponent: Component {
                            // The pin turns into its crossed-out twin under the pointer: a press unpins.
                            MouseArea {
                                id: unpinMouse
                                objectName: "unpin-" + root.thread.threadId
                                hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                                onClicked: root.sidebar.rowActions.unpin(root.thread.threadId)
                                Icon { anchors.centerIn: parent; size: 12; path: unpinMouse.containsMouse ? "icons/pin-off.svg" : "icons/pin.svg"
                                       color: unpinMouse.containsMouse ? ActivePalette.text_secondary : ActivePalette.text_muted }
                            }
                        }
                    }
                }
                ThreadTitle {
                    x: 10; y: 31
                    width: root.width - 20; height: 22
                    model: root.sidebar ? root.sidebar.rename : null
                    title: root.thread.title
                    renaming: root.thread.renaming
                    titleOpacity: root.thread.titleOpacity
                    textSize: root.thread.titleSize
                    weight: root.thread.titleWeight
                    tone: Tones.color(ActivePalette, root.thread.titleTone)
                }
                Row {
                    x: 10; y: 53
                    height: 18
                    width: root.width - 20
                    spacing: 6
                    Icon { visible: root.thread.machineShown; size: 12; color: ActivePalette.text_muted
                           path: root.thread.machineIcon; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Text { visible: root.thread.machineShown; text: root.thread.machineShown ? root.thread.machine : ""; textFormat: Text.PlainText; font.pixelSize: 12
                           color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    // The rare parts of this line are made only on the rows that show them.
                    Loader {
                        active: root.thread.worktreeShown
                        visible: active
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        sourceComponent: Component {
                            Item {
                                objectName: "worktree-icon-" + root.thread.threadId
                                width: 12; height: 12
                                opacity: 0.7
                                Icon { path: "icons/folder-git-2.svg"; size: 12; color: ActivePalette.text_muted }
                                HoverHandler { id: wtHover }
                                ToolTip.visible: wtHover.hovered && root.thread.worktreeTooltip.length > 0
                                ToolTip.text: root.thread.worktreeTooltip
                            }
                        }
                    }
                    Text { visible: root.thread.branchShown; text: root.thread.branchShown ? root.thread.branch : ""; textFormat: Text.PlainText; font.family: "Geist Mono"; font.pixelSize: 11
                           color: ActivePalette.text_muted; elide: Text.ElideRight; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Loader {
                        active: root.thread.terminalsShown
                        visible: active
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        sourceComponent: terminals
                    }
                    Loader {
                        active: root.thread.pr.shown
                        visible: active
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        sourceComponent: pullRequest
                    }
                }
                Trailing {
                    id: fullTrailing
                    x: root.width - width - 10; y: 7
                }
                // The provider, right-aligned, with the server mark before it: anchored rather than
                // in a Row, one item fewer on every row.
                Text {
                    id: provider
                    anchors.right: parent.right; anchors.rightMargin: 10
                    y: 58
                    text: root.thread.provider; textFormat: Text.PlainText
                    font.pixelSize: 10; color: ActivePalette.text_muted; opacity: 0.6
                }
                Icon { visible: root.thread.serverShown; path: root.thread.serverShown ? "icons/server.svg" : ""; size: 13; color: ActivePalette.text_muted
                       anchors.right: provider.left; anchors.rightMargin: 6; y: 58 }
            }
        }
    }
    // Made only while the hints are up (Ctrl held).
    Loader {
        active: root.thread.hintShown
        visible: active
        anchors.right: parent.right; anchors.rightMargin: 10
        anchors.bottom: parent.bottom; anchors.bottomMargin: 6
        sourceComponent: Component { Keycap { label: root.thread.hint } }
    }

    // ---- the compact row ----
    Loader {
        anchors.fill: parent
        active: root.thread.compact
        visible: active
        sourceComponent: Component {
            Item {
                Row {
                    x: 10
                    height: parent.height
                    width: root.width - 20
                    spacing: 10
                    CountBadge {
                        label: root.thread.monogram; index: root.thread.colorIndex
                        opacity: root.look.monogramOpacity
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    }
                    Icon { visible: root.thread.unsent; path: root.thread.unsent ? "icons/square-pen.svg" : ""; size: 12; color: ActivePalette.warning_text
                           anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Row {
                        width: Math.max(0, parent.width - x - compactTrailing.width - 10)
                        height: parent.height
                        spacing: 6
                        opacity: root.thread.titleGroupOpacity
                        ThreadTitle {
                            model: root.sidebar ? root.sidebar.rename : null
                            title: root.thread.title
                            renaming: root.thread.renaming
                            titleOpacity: root.thread.titleOpacity
                            width: Math.max(0, parent.width - (pin.visible ? 18 : 0) - (compactTerminals.visible ? 20 : 0)
                                            - (compactPr.visible ? 40 : 0))
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            textSize: root.thread.titleSize
                            weight: root.thread.titleWeight
                            tone: Tones.color(ActivePalette, root.thread.titleTone)
                        }
                        Icon { id: pin; visible: root.thread.pinned; path: root.thread.pinned ? "icons/pin.svg" : ""; size: 12; color: ActivePalette.text_muted
                               anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                        Loader {
                            id: compactTerminals
                            active: root.thread.terminalsShown
                            visible: active
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            sourceComponent: terminals
                        }
                        Loader {
                            id: compactPr
                            active: root.thread.pr.shown
                            visible: active
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            sourceComponent: pullRequest
                        }
                    }
                    Trailing { id: compactTrailing; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                }
            }
        }
    }

    // Made only on the rows that show them, in either layout.
    Component {
        id: terminals
        TerminalIndicator { threadId: root.thread.threadId; tooltip: root.thread.terminalsTooltip }
    }
    Component {
        id: pullRequest
        PullRequestBadge { pr: root.thread.pr }
    }
}
