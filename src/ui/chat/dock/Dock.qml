import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.ChatDock

// The dock above the composer: the queue, the notices, the one request that waits for the
// user, the agent's task list and the stash. What each button does is the model's.
Item {
    id: root

    property QtObject session: null
    property QtObject workspace: null
    property alias composerText: dock.composerText
    property alias currentBranch: dock.currentBranch
    // The chat view that keeps this thread's stash.
    property alias stashSource: dock.stashSource
    readonly property alias model: dock

    // For the composer and the workspace.
    signal composerTextRequested(string text)
    signal editQueuedRequested(int index, string text, var attachments)
    signal implementPlanRequested(string plan)
    signal restoreBranchRequested(string branch)

    implicitHeight: dock.empty ? 0 : content.implicitHeight
    focus: true
    // A digit answers the question card's option of that number.
    Keys.onPressed: (event) => {
        if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9 && dock.card === "question")
            event.accepted = dock.answerDigit(event.key - Qt.Key_0)
    }

    DockModel {
        id: dock
        session: root.session
        palette: ActivePalette
        onComposerTextRequested: (text) => root.composerTextRequested(text)
        onEditQueuedRequested: (index, text, files) => root.editQueuedRequested(index, text, files)
        onImplementPlanRequested: (plan) => root.implementPlanRequested(plan)
        onRestoreBranchRequested: (branch) => root.restoreBranchRequested(branch)
    }

    // Made while the dock shows something: an empty dock (most of the time, and at start) carries
    // none of its cards.
    Loader {
        id: content
        active: !dock.empty
        x: 22
        width: parent.width - 44
        sourceComponent: Component {
            RowLayout {
                id: cards
                spacing: 4

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    spacing: 4

                    // ---- the stash panel, in place of everything else ----
                    DockCard {
                        visible: dock.stashOpen
                        Layout.fillWidth: true
                        SectionHeader {
                            objectName: "stash-header"
                            icon: "bookmark"
                            title: "Stash"
                            count: String(dock.stash.length)
                            open: true
                            tooltip: "Close stash"
                            onClicked: dock.toggleStash()
                        }
                        Text {
                            visible: dock.stash.length === 0
                            leftPadding: 28; rightPadding: 28; topPadding: 8; bottomPadding: 8
                            text: dock.stashEmptyText
                            font.pixelSize: 12
                            color: ActivePalette.text_muted
                        }
                        ListView {
                            objectName: "stash-list"
                            width: parent.width
                            height: Math.min(384, contentHeight)
                            clip: true
                            model: dock.stashOpen ? dock.stash : []
                            delegate: Rectangle {
                                required property var modelData
                                objectName: Metal.indexedId("stashed", modelData.index)
                                width: ListView.view.width
                                height: 24
                                radius: 4
                                color: stashMouse.containsMouse || modelData.selected ? ActivePalette.hover_veil : "transparent"
                                MouseArea { id: stashMouse; anchors.fill: parent; hoverEnabled: true; onClicked: dock.restoreStashed(parent.modelData.index) }
                                RowLayout {
                                    anchors.fill: parent
                                    spacing: 4
                                    Item { implicitWidth: 24; implicitHeight: 24
                                        Image { anchors.centerIn: parent; sourceSize: Qt.size(12, 12); source: Metal.iconSource("file-code", ActivePalette.text_muted) } }
                                    Text { Layout.fillWidth: true; text: modelData.preview; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_secondary }
                                    Text { visible: modelData.attachments > 0; text: String(modelData.attachments); font.pixelSize: 12; color: ActivePalette.text_muted }
                                    Text { text: modelData.time; font.pixelSize: 12; color: ActivePalette.text_muted }
                                    MetalButton {
                                        objectName: Metal.indexedId("stashed-delete", modelData.index)
                                        icon: "x"; tooltip: "Delete stashed prompt"; size: Metal.Small; style: Metal.Ghost
                                        onClicked: dock.deleteStashed(modelData.index)
                                    }
                                }
                            }
                        }
                    }

                    // ---- the queue ----
                    DockCard {
                        id: queueCard
                        visible: !dock.stashOpen && dock.queue.length > 0
                        Layout.fillWidth: true
                        property int dragFrom: -1
                        property int dropAt: -1
                        SectionHeader {
                            objectName: "queue-header"
                            icon: "list-ordered"
                            title: "Queued"
                            count: String(dock.queue.length)
                            open: dock.queueExpanded
                            onClicked: dock.toggleQueue()
                        }
                        Column {
                            id: queueList
                            objectName: "queue-list"
                            visible: dock.queueExpanded
                            width: parent.width
                            spacing: 1
                            Repeater {
                                id: queueRows
                                model: dock.queueExpanded ? dock.queue : []
                                Rectangle {
                                    id: queued
                                    required property var modelData
                                    required property int index
                                    objectName: Metal.indexedId("queued", index)
                                    Accessible.role: Accessible.ListItem
                                    Accessible.name: modelData.line
                                    width: queueList.width
                                    height: 24
                                    radius: 4
                                    color: modelData.editing ? ActivePalette.hover_veil : "transparent"
                                    // The drop mark while a dragged message hovers here.
                                    Rectangle {
                                        visible: queueCard.dragFrom >= 0 && queueCard.dropAt === queued.index
                                        width: parent.width; height: 2
                                        color: Qt.rgba(ActivePalette.success.r, ActivePalette.success.g, ActivePalette.success.b, 0.7)
                                    }
                                    RowLayout {
                                        anchors.fill: parent
                                        spacing: 4
                                        Item {
                                            implicitWidth: 24; implicitHeight: 24
                                            Image {
                                                objectName: Metal.indexedId("queued-grip", queued.index)
                                                visible: queued.modelData.editable
                                                anchors.centerIn: parent
                                                sourceSize: Qt.size(12, 12)
                                                source: Metal.iconSource("grip-vertical", ActivePalette.text_muted)
                                                ToolTip.text: "Reorder queued message (drag)"
                                                ToolTip.visible: gripMouse.containsMouse && !gripMouse.pressed
                                                ToolTip.delay: 600
                                                MouseArea {
                                                    id: gripMouse
                                                    anchors.fill: parent
                                                    hoverEnabled: true
                                                    anchors.margins: -6
                                                    cursorShape: Qt.SizeAllCursor
                                                    onPressed: (mouse) => {
                                                        queueCard.dragFrom = queued.index
                                                        ghost.text = dock.queuedGhostText(queued.index)
                                                    }
                                                    onPositionChanged: (mouse) => {
                                                        const p = mapToItem(root, mouse.x, mouse.y)
                                                        ghost.x = p.x + 12
                                                        ghost.y = p.y - ghost.height / 2
                                                        ghost.visible = true
                                                        const q = mapToItem(queueList, mouse.x, mouse.y)
                                                        queueCard.dropAt = Math.max(0, Math.min(dock.queue.length - 1, Math.floor(q.y / 25)))
                                                    }
                                                    // The move rebuilds the rows, this one included: it goes last.
                                                    onReleased: {
                                                        const from = queueCard.dragFrom, to = queueCard.dropAt
                                                        const dropped = ghost.visible
                                                        ghost.visible = false
                                                        queueCard.dragFrom = -1
                                                        queueCard.dropAt = -1
                                                        if (dropped && to >= 0) dock.moveQueued(from, to)
                                                    }
                                                }
                                            }
                                        }
                                        RowLayout {
                                            objectName: Metal.indexedId("queued-text", queued.index)
                                            Layout.fillWidth: true
                                            spacing: 4
                                            Image { visible: queued.modelData.attachments > 0; sourceSize: Qt.size(12, 12); source: Metal.iconSource("paperclip", ActivePalette.text_muted) }
                                            Text { Layout.fillWidth: true; text: queued.modelData.line; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_secondary }
                                        }
                                        MetalButton {
                                            visible: queued.modelData.editing
                                            objectName: Metal.indexedId("queued-cancel", queued.index)
                                            label: "Cancel"; size: Metal.Small; style: Metal.Ghost
                                            onClicked: dock.cancelQueuedEdit()
                                        }
                                        MetalButton {
                                            visible: queued.modelData.editShown
                                            objectName: Metal.indexedId("queued-edit", queued.index)
                                            icon: "pencil"; tooltip: queued.modelData.editTooltip; size: Metal.Small; style: Metal.Ghost
                                            onClicked: dock.editQueued(queued.index)
                                        }
                                        MetalButton {
                                            visible: !queued.modelData.editing
                                            objectName: Metal.indexedId("queued-steer", queued.index)
                                            icon: "corner-up-right"; label: "Steer"; tooltip: queued.modelData.steerTooltip
                                            size: Metal.Small; style: Metal.Ghost
                                            disabled: !queued.modelData.canSteer
                                            onClicked: dock.steerQueued(queued.index)
                                        }
                                        MetalButton {
                                            visible: !queued.modelData.editing
                                            objectName: Metal.indexedId("queued-remove", queued.index)
                                            icon: "x"; tooltip: "Remove from queue"; size: Metal.Small; style: Metal.Ghost
                                            onClicked: dock.removeQueued(queued.index)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // ---- notices: the front one on a card, the others behind a peek strip ----
                    ColumnLayout {
                        visible: !dock.stashOpen && dock.notices.length > 0
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: dock.stackedNotices
                            DockCard {
                                id: stackedCard
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.bottomMargin: 8
                                DockNotice { objectName: "notice-stacked"; notice: stackedCard.modelData; dock: root.model }
                            }
                        }
                        Rectangle {
                            objectName: "notice-peek"
                            visible: dock.noticePeek
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            Layout.bottomMargin: -4
                            implicitHeight: 12
                            radius: 8
                            gradient: Gradient {
                                GradientStop { position: 0; color: ActivePalette.raised_top }
                                GradientStop { position: 1; color: ActivePalette.panel_bottom }
                            }
                            ToolTip.text: "Show other notices"
                            ToolTip.visible: peekMouse.containsMouse
                            ToolTip.delay: 600
                            MouseArea { id: peekMouse; anchors.fill: parent; hoverEnabled: true; onClicked: dock.toggleNotices() }
                        }
                        DockCard {
                            Layout.fillWidth: true
                            DockNotice { objectName: "notice-front"; notice: root.model.frontNotice; dock: root.model }
                        }
                    }

                    // ---- the request card ----
                    DockCard {
                        visible: !dock.stashOpen && dock.card === "plan"
                        Layout.fillWidth: true
                        RowLayout {
                            objectName: Metal.indexedId("plan-ready", dock.plan.item)
                            width: parent.width
                            spacing: 4
                            Item { implicitWidth: 24; implicitHeight: 24 }
                            Text { text: "Plan ready"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_muted }
                            Text { Layout.fillWidth: true; text: dock.plan.title; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_primary }
                            MetalButton {
                                objectName: "plan-ready-refine"
                                label: "Refine"
                                size: Metal.Compact
                                disabled: !dock.plan.canRefine
                                tooltip: "Send the composer's text as feedback on the plan"
                                onClicked: dock.refinePlan()
                            }
                            MetalButton {
                                objectName: "plan-ready-implement"
                                label: "Implement"
                                size: Metal.Compact
                                style: Metal.Primary
                                onClicked: dock.implementPlan()
                            }
                            MetalButton {
                                objectName: "plan-ready-new-thread"
                                icon: "message-square-plus"
                                tooltip: "Implement in a new thread"
                                size: Metal.Compact
                                onClicked: dock.implementPlanInNewThread()
                            }
                        }
                    }
                    // These cards have a `dock` of their own, which inside them hides the model's id.
                    ApprovalCard {
                        visible: !root.model.stashOpen && root.model.card === "approval"
                        Layout.fillWidth: true
                        dock: root.model
                        approval: root.model.approval
                    }
                    QuestionCard {
                        visible: !root.model.stashOpen && root.model.card === "question"
                        Layout.fillWidth: true
                        dock: root.model
                        question: root.model.question
                    }
                    DockCard {
                        visible: !dock.stashOpen && dock.card === "extension"
                        Layout.fillWidth: true
                        SectionHeader { title: "Question"; chevron: false }
                        Column {
                            width: parent.width
                            leftPadding: 28
                            spacing: 2
                            Text { width: parent.width - 32; wrapMode: Text.Wrap; text: dock.extension.title; font.pixelSize: 14; color: ActivePalette.text_primary; opacity: 0.85 }
                            Text { visible: dock.extension.message !== ""; width: parent.width - 32; wrapMode: Text.Wrap; text: dock.extension.message; font.pixelSize: 12; color: ActivePalette.text_muted }
                            Repeater {
                                model: dock.extension.options
                                OptionRow {
                                    required property var modelData
                                    required property int index
                                    objectName: Metal.indexedId("extension-option", index)
                                    width: parent.width - 32
                                    label: modelData.label
                                    number: modelData.number
                                    onClicked: dock.chooseExtensionOption(index)
                                }
                            }
                        }
                    }

                    // ---- the agent's task list ----
                    DockCard {
                        visible: !dock.stashOpen && dock.tasks.shown
                        Layout.fillWidth: true
                        SectionHeader {
                            objectName: "tasks-summary"
                            icon: "list-todo"
                            title: "Tasks"
                            extra: dock.tasks.current
                            count: dock.tasks.count
                            countColor: dock.tasks.countColor
                            open: dock.tasksExpanded
                            onClicked: dock.toggleTasks()
                        }
                        Column {
                            objectName: "tasks-list"
                            visible: dock.tasksExpanded
                            width: parent.width
                            Repeater {
                                model: dock.tasksExpanded ? dock.tasks.todos : []
                                RowLayout {
                                    required property var modelData
                                    required property int index
                                    objectName: Metal.indexedId("task-step", index)
                                    width: parent.width
                                    spacing: 4
                                    Item {
                                        Layout.alignment: Qt.AlignTop
                                        Layout.topMargin: 4
                                        implicitWidth: 24
                                        implicitHeight: 16
                                        Image {
                                            anchors.centerIn: parent
                                            sourceSize: Qt.size(12, 12)
                                            opacity: modelData.iconOpacity
                                            source: Metal.iconSource(modelData.icon, modelData.iconColor)
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        Layout.topMargin: 4
                                        Layout.bottomMargin: 4
                                        text: modelData.text
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 13
                                        opacity: modelData.textOpacity
                                        color: modelData.textColor
                                    }
                                    Text {
                                        visible: modelData.now
                                        Layout.alignment: Qt.AlignTop
                                        Layout.topMargin: 6
                                        Layout.preferredWidth: 48
                                        Layout.rightMargin: 8
                                        horizontalAlignment: Text.AlignRight
                                        text: "now"
                                        font.pixelSize: 10
                                        opacity: 0.6
                                        color: ActivePalette.text_muted
                                    }
                                }
                            }
                        }
                    }
                }

                // ---- the stash badge ----
                DockCard {
                    visible: !dock.stashOpen && dock.showStashBadge
                    Layout.alignment: Qt.AlignBottom
                    implicitWidth: badge.implicitWidth + 12
                    Item {
                        objectName: "stash-badge"
                        implicitWidth: badge.implicitWidth + 4
                        implicitHeight: 24
                        RowLayout {
                            id: badge
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Image { sourceSize: Qt.size(12, 12); source: Metal.iconSource("bookmark", ActivePalette.text_muted) }
                            Text { text: "Stash"; font.pixelSize: 12; color: dock.stashLabelColor }
                            Text { text: String(dock.stash.length); font.pixelSize: 11; color: dock.stashCountColor }
                        }
                        ToolTip.text: dock.stashTooltip
                        ToolTip.visible: badgeMouse.containsMouse
                        ToolTip.delay: 600
                        MouseArea { id: badgeMouse; anchors.fill: parent; hoverEnabled: true; onClicked: dock.toggleStash() }
                    }
                }
            }
        }
    }

    QueuedGhost {
        id: ghost
        visible: false
        z: 10
    }
}
