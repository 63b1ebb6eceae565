import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// A thread of the grouped list: pull request, light, title (or the inline rename field),
// worktree and terminal markers, and a trailing slot with the age (or the Ctrl+n hint), Archive
// under the pointer, or Confirm. What it shows is the row's (`LegacyThreadView`); the hover
// card is the plain rows' own.
Item {
    id: root
    property SidebarModel sidebar
    required property legacyThreadView legacyThread
    readonly property bool hovered: hover.hovered
    readonly property legacyThreadLook look: hovered ? root.legacyThread.hover : root.legacyThread.rest
    HoverHandler { id: hover }

    // Waiting in the list's pool: culled by the list, taking no input and answering to no name
    // until it is reused.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    enabled: !pooled
    objectName: pooled ? "" : "legacy-thread-" + root.legacyThread.threadId
    width: ListView.view ? ListView.view.width : 260
    height: 32

    ShadowBox {
        anchors.fill: parent
        radius: 10
        color: root.legacyThread.raised ? "transparent" : Tones.color(ActivePalette, root.look.face)
        gradientFrom: root.legacyThread.raised ? Tones.color(ActivePalette, root.legacyThread.raisedTop) : "transparent"
        gradientTo: root.legacyThread.raised ? Tones.color(ActivePalette, root.legacyThread.raisedBottom) : "transparent"
        shadows: root.legacyThread.raised ? ActivePalette.small_raised_shadow : undefined
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onPressed: (m) => { if (m.button === Qt.RightButton) root.sidebar.hover.rightPressed(root.legacyThread.threadId) }
        onClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.legacyThread.threadId, m.modifiers, 1) }
        onDoubleClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.legacyThread.threadId, m.modifiers, 2) }
        onExited: root.sidebar.hover.pointerLeft(root.legacyThread.threadId)
    }
    // The hover card, made only under the pointer.
    Loader {
        active: root.hovered
        sourceComponent: Component {
            ThreadHoverTip {
                owner: root
                model: root.sidebar ? root.sidebar.hover : null
                threadId: root.legacyThread.threadId
                shown: root.hovered && root.legacyThread.hoverCard
            }
        }
    }

    Row {
        x: 30
        width: parent.width - 38 - slot.width
        height: parent.height
        spacing: 6
        PullRequestBadge {
            visible: root.legacyThread.pr.shown
            pr: root.legacyThread.pr
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        StatusLed {
            objectName: "legacy-status-" + root.legacyThread.threadId
            visible: root.legacyThread.lightShown
            led: root.legacyThread.led
            pulse: root.legacyThread.pulse && root.enabled  // not while the row waits in the pool
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        ThreadTitle {
            model: root.sidebar ? root.sidebar.rename : null
            title: root.legacyThread.title
            renaming: root.legacyThread.renaming
            titleOpacity: root.legacyThread.titleOpacity
            // The rename field takes the free width; the title only what it needs.
            width: renaming ? parent.width - x : Math.min(implicitWidth, parent.width - 60)
            textSize: 14
            weight: Font.Normal
            tone: Tones.color(ActivePalette, root.legacyThread.titleTone)
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        Icon {
            visible: root.legacyThread.worktreeShown
            path: "icons/folder-git-2.svg"
            size: 12
            color: ActivePalette.text_muted
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        TerminalIndicator {
            visible: root.legacyThread.terminalsShown
            threadId: root.legacyThread.threadId
            tooltip: root.legacyThread.terminalsTooltip
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
    }
    Item {
        id: slot
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(40, archive.implicitWidth, confirm.implicitWidth)
        height: 24
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.ageShown
            text: root.legacyThread.trailing
            font.family: "Geist Mono"
            font.pixelSize: 10
            color: ActivePalette.text_muted
        }
        Keycap {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.hintShown
            label: root.legacyThread.hint
        }
        MetalButton {
            id: archive
            objectName: "legacy-archive-" + root.legacyThread.threadId
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.archiveShown
            size: Metal.Small
            icon: "archive"
            label: "Archive"
            disabled: root.legacyThread.archiveDisabled
            onClicked: root.sidebar.groups.legacyArchive(root.legacyThread.threadId)
        }
        MetalButton {
            id: confirm
            objectName: "legacy-archive-confirm-" + root.legacyThread.threadId
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.confirmShown
            size: Metal.Small
            label: "Confirm"
            onClicked: root.sidebar.groups.legacyConfirmArchive(root.legacyThread.threadId)
        }
    }
}
