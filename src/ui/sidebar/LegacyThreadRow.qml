import QtQuick
import Quorline.Metal
import Quorline.Assets

// A thread of the grouped list: pull request, light, title (or the inline rename field),
// worktree and terminal markers, and a trailing slot with the age (or the Ctrl+n hint), Archive
// under the pointer, or Confirm. The hover card is the plain rows' own.
Item {
    id: root
    property QtObject sidebar
    property var source
    property bool shortcutHints: false
    readonly property var rd: source ? source : ({ threadId: "", title: "", trailing: "", prState: "", prNumber: 0,
        terminals: 0, place: -1, status: 255, badge: false, led: 3, accent: false, armed: false, selected: false,
        multiSelected: false, worktreeMarker: false, renaming: false, titlePending: false })
    readonly property string tid: rd.threadId
    readonly property bool hovered: hover.hovered
    HoverHandler { id: hover }

    objectName: "legacy-thread-" + tid
    height: 32

    Rectangle {
        anchors.fill: parent
        radius: 10
        gradient: root.rd.selected || root.rd.multiSelected ? look : null
        color: root.rd.selected || root.rd.multiSelected ? "transparent"
             : root.hovered ? ActivePalette.hover_veil : "transparent"
    }
    Gradient {
        id: look
        GradientStop { position: 0; color: root.rd.multiSelected && !root.rd.selected ? Qt.alpha(ActivePalette.info_text, 0.14) : ActivePalette.raised_top }
        GradientStop { position: 1; color: root.rd.multiSelected && !root.rd.selected ? Qt.alpha(ActivePalette.info_text, 0.08) : ActivePalette.raised_bottom }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onPressed: (m) => { if (m.button === Qt.RightButton) root.sidebar.rightPressed(root.tid) }
        onClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 1) }
        onDoubleClicked: (m) => { if (m.button === Qt.LeftButton) root.sidebar.clickRow(root.tid, m.modifiers, 2) }
        onExited: root.sidebar.pointerLeft(root.tid)
    }
    // The hover card, made only under the pointer.
    Loader {
        active: root.hovered
        sourceComponent: Component { ThreadHoverTip { owner: root } }
    }

    Row {
        x: 30
        width: parent.width - 38 - slot.width
        height: parent.height
        spacing: 6
        PullRequestBadge {
            visible: root.rd.prNumber > 0
            number: root.rd.prNumber
            state: root.rd.prState
            anchors.verticalCenter: parent.verticalCenter
        }
        StatusLed {
            objectName: "legacy-status-" + root.tid
            visible: root.rd.badge
            led: root.rd.led
            pulse: root.rd.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        ThreadTitle {
            owner: root
            // The rename field takes the free width; the title only what it needs.
            width: root.rd.renaming ? parent.width - x : Math.min(implicitWidth, parent.width - 60)
            textSize: 14
            weight: Font.Normal
            tone: root.rd.selected ? ActivePalette.text_primary : ActivePalette.text_secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            visible: root.rd.worktreeMarker
            path: "icons/folder-git-2.svg"
            size: 12
            color: ActivePalette.text_muted
            anchors.verticalCenter: parent.verticalCenter
        }
        TerminalIndicator {
            visible: root.rd.terminals > 0
            threadId: root.tid
            count: root.rd.terminals
            anchors.verticalCenter: parent.verticalCenter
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
            visible: !root.rd.armed && !root.hovered && !(root.shortcutHints && root.rd.place >= 0)
            text: root.rd.trailing
            font.family: "Geist Mono"
            font.pixelSize: 10
            color: ActivePalette.text_muted
        }
        Keycap {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.rd.armed && !root.hovered && root.shortcutHints && root.rd.place >= 0
            label: "Ctrl+" + (root.rd.place + 1)
        }
        MetalButton {
            id: archive
            objectName: "legacy-archive-" + root.tid
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.rd.armed && root.hovered
            size: Metal.Small
            icon: "archive"
            label: "Archive"
            disabled: root.rd.status === 2
            onClicked: root.sidebar.legacyArchive(root.tid)
        }
        MetalButton {
            id: confirm
            objectName: "legacy-archive-confirm-" + root.tid
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.rd.armed
            size: Metal.Small
            label: "Confirm"
            onClicked: root.sidebar.legacyConfirmArchive(root.tid)
        }
    }
}
