import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.ChatDock

// The dock above the composer: the queue, the notices, the one request that waits for the
// user, the agent's task list and the stash. What each button does is the model's (DockModel,
// made with the thread's chat pane).
Item {
    id: root

    property DockModel model: null
    // The model's colours follow the window's palette.
    Binding { target: root.model; property: "palette"; value: ActivePalette; when: root.model !== null }

    implicitHeight: !root.model || root.model.empty ? 0 : content.implicitHeight
    focus: true
    // A digit answers the question card's option of that number.
    Keys.onPressed: (event) => {
        if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9 && root.model && root.model.card === "question")
            event.accepted = root.model.answerDigit(event.key - Qt.Key_0)
    }

    // Made while the dock shows something: an empty dock (most of the time, and at start) carries
    // none of its cards.
    Loader {
        id: content
        active: !!root.model && !root.model.empty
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
                        visible: root.model.stashOpen
                        Layout.fillWidth: true
                        SectionHeader {
                            objectName: "stash-header"
                            icon: "bookmark"
                            title: "Stash"
                            count: String(root.model.stash.length)
                            open: true
                            tooltip: "Close stash"
                            onClicked: root.model.toggleStash()
                        }
                        Text {
                            visible: root.model.stash.length === 0
                            leftPadding: 28; rightPadding: 28; topPadding: 8; bottomPadding: 8
                            text: root.model.stashEmptyText
                            font.pixelSize: 12
                            color: ActivePalette.text_muted
                        }
                        ListView {
                            objectName: "stash-list"
                            width: parent.width
                            height: Math.min(384, contentHeight)
                            clip: true
                            model: root.model.stashOpen ? root.model.stash : []
                            delegate: Rectangle {
                                id: stashed
                                required property var modelData
                                objectName: Metal.indexedId("stashed", modelData.index)
                                width: ListView.view.width
                                height: 24
                                radius: 4
                                color: stashMouse.containsMouse || modelData.selected ? ActivePalette.hover_veil : "transparent"
                                MouseArea { id: stashMouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.model.restoreStashed(parent.modelData.index) }
                                RowLayout {
                                    anchors.fill: parent
                                    spacing: 4
                                    Item { implicitWidth: 24; implicitHeight: 24
                                        Image { anchors.centerIn: parent; sourceSize: Qt.size(12, 12); source: Metal.iconSource("file-code", ActivePalette.text_muted) } }
                                    Text { Layout.fillWidth: true; text: stashed.modelData.preview; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_secondary }
                                    Text { visible: stashed.modelData.attachments > 0; text: String(stashed.modelData.attachments); font.pixelSize: 12; color: ActivePalette.text_muted }
                                    Text { text: stashed.modelData.time; font.pixelSize: 12; color: ActivePalette.text_muted }
                                    MetalButton {
                                        objectName: Metal.indexedId("stashed-delete", stashed.modelData.index)
                                        icon: "x"; tooltip: "Delete stashed prompt"; size: Metal.Small; style: Metal.Ghost
                                        onClicked: root.model.deleteStashed(modelData.index)
                                    }
                                }
                            }
                        }
                    }

                    // ---- the queue ----
                    DockCard {
                        id: queueCard
                        visible: !root.model.stashOpen && root.model.queue.length > 0
                        Layout.fillWidth: true
                        property int dragFrom: -1
                        property int dropAt: -1
                        SectionHeader {
                            objectName: "queue-header"
                            icon: "list-ordered"
                            title: "Queued"
                            count: String(root.model.queue.length)
                            open: root.model.queueExpanded
                            onClicked: root.model.toggleQueue()
                        }
                        Column {
                            id: queueList
                            objectName: "queue-list"
                            visible: root.model.queueExpanded
                            width: parent.width
                            spacing: 1
                            Repeater {
                                id: queueRows
                                model: root.model.queueExpanded ? root.model.queue : []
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
                                                        ghost.text = root.model.queuedGhostText(queued.index)
                                                    }
                                                    onPositionChanged: (mouse) => {
                                                        const p = mapToItem(root, mouse.x, mouse.y)
                                                        ghost.x = p.x + 12
                                                        ghost.y = p.y - ghost.height / 2
                                                        ghost.visible = true
                                                        const q = mapToItem(queueList, mouse.x, mouse.y)
                                                        queueCard.dropAt = Math.max(0, Math.min(root.model.queue.length - 1, Math.floor(q.y / 25)))
                                                    }
                                                    // The move rebuilds the rows, this one included: it goes last.
                                                    onReleased: {
                                                        const from = queueCard.dragFrom, to = queueCard.dropAt
                                                        const dropped = ghost.visible
                                                        ghost.visible = false
                                                        queueCard.dragFrom = -1
                                                        queueCard.dropAt = -1
                                                        if (dropped && to >= 0) root.model.moveQueued(from, to)
                                                    }
                                                }
                                            }
                                        }
                                        RowLayout {
                                            objectName: Metal.indexedId("queued-text", queued.index)
                                            Layout.fillWidth: true
                                            spacing: 4
                                            Image { visible: queued.modelData.attachments > 0; sourceSize: Qt.size(12, 12); source: Metal.iconSource("paperclip", ActivePalette.text_muted) }
                                            Text { Layout.fillWidth: true; text: queued.modelData.line; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_secondary }
                                        }
                                        MetalButton {
                                            visible: queued.modelData.editing
                                            objectName: Metal.indexedId("queued-cancel", queued.index)
                                            label: "Cancel"; size: Metal.Small; style: Metal.Ghost
                                            onClicked: root.model.cancelQueuedEdit()
                                        }
                                        MetalButton {
                                            visible: queued.modelData.editShown
                                            objectName: Metal.indexedId("queued-edit", queued.index)
                                            icon: "pencil"; tooltip: queued.modelData.editTooltip; size: Metal.Small; style: Metal.Ghost
                                            onClicked: root.model.editQueued(queued.index)
                                        }
                                        MetalButton {
                                            visible: !queued.modelData.editing
                                            objectName: Metal.indexedId("queued-steer", queued.index)
                                            icon: "corner-up-right"; label: "Steer"; tooltip: queued.modelData.steerTooltip
                                            size: Metal.Small; style: Metal.Ghost
                                            disabled: !queued.modelData.canSteer
                                            onClicked: root.model.steerQueued(queued.index)
                                        }
                                        MetalButton {
                                            visible: !queued.modelData.editing
                                            objectName: Metal.indexedId("queued-remove", queued.index)
                                            icon: "x"; tooltip: "Remove from queue"; size: Metal.Small; style: Metal.Ghost
                                            onClicked: root.model.removeQueued(queued.index)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // ---- notices: the front one on a card, the others behind a peek strip ----
                    ColumnLayout {
                        visible: !root.model.stashOpen && root.model.notices.length > 0
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: root.model.stackedNotices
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
                            visible: root.model.noticePeek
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
                            MouseArea { id: peekMouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.model.toggleNotices() }
                        }
                        DockCard {
                            Layout.fillWidth: true
                            DockNotice { objectName: "notice-front"; notice: root.model.frontNotice; dock: root.model }
                        }
                    }

                    // ---- the request card ----
                    DockCard {
                        visible: !root.model.stashOpen && root.model.card === "plan"
                        Layout.fillWidth: true
                        RowLayout {
                            objectName: Metal.indexedId("plan-ready", root.model.plan.item)
                            width: parent.width
                            spacing: 4
                            Item { implicitWidth: 24; implicitHeight: 24 }
                            Text { text: "Plan ready"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_muted }
                            Text { Layout.fillWidth: true; text: root.model.plan.title; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: 13; color: ActivePalette.text_primary }
                            MetalButton {
                                objectName: "plan-ready-refine"
                                label: "Refine"
                                size: Metal.Compact
                                disabled: !root.model.plan.canRefine
                                tooltip: "Send the composer's text as feedback on the plan"
                                onClicked: root.model.refinePlan()
                            }
                            MetalButton {
                                objectName: "plan-ready-implement"
                                label: "Implement"
                                size: Metal.Compact
                                style: Metal.Primary
                                onClicked: root.model.implementPlan()
                            }
                            MetalButton {
                                objectName: "plan-ready-new-thread"
                                icon: "message-square-plus"
                                tooltip: "Implement in a new thread"
                                size: Metal.Compact
                                onClicked: root.model.implementPlanInNewThread()
                            }
                        }
                    }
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
                        visible: !root.model.stashOpen && root.model.card === "extension"
                        Layout.fillWidth: true
                        SectionHeader { title: "Question"; chevron: false }
                        Column {
                            width: parent.width
                            leftPadding: 28
                            spacing: 2
                            Text { width: parent.width - 32; wrapMode: Text.Wrap; text: root.model.extension.title; textFormat: Text.PlainText; font.pixelSize: 14; color: ActivePalette.text_primary; opacity: 0.85 }
                            Text { visible: root.model.extension.message !== ""; width: parent.width - 32; wrapMode: Text.Wrap; text: root.model.extension.message; textFormat: Text.PlainText; font.pixelSize: 12; color: ActivePalette.text_muted }
                            Repeater {
                                model: root.model.extension.options
                                OptionRow {
                                    required property var modelData
                                    required property int index
                                    objectName: Metal.indexedId("extension-option", index)
                                    width: parent.width - 32
                                    label: modelData.label
                                    number: modelData.number
                                    onClicked: root.model.chooseExtensionOption(index)
                                }
                            }
                        }
                    }

                    // ---- the agent's task list ----
                    DockCard {
                        visible: !root.model.stashOpen && root.model.tasks.shown
                        Layout.fillWidth: true
                        SectionHeader {
                            objectName: "tasks-summary"
                            icon: "list-todo"
                            title: "Tasks"
                            extra: root.model.tasks.current
                            count: root.model.tasks.count
                            countColor: root.model.tasks.countColor
                            open: root.model.tasksExpanded
                            onClicked: root.model.toggleTasks()
                            // One segment per step, sharing 80 px, 2 px apart.
                            Row {
                                objectName: "tasks-progress"
                                visible: root.model.tasks.segments.length > 0
                                width: 80
                                height: 3
                                spacing: 2
                                Repeater {
                                    model: root.model.tasks.segments
                                    Rectangle {
                                        required property color modelData
                                        required property int index
                                        objectName: Metal.indexedId("task-segment", index)
                                        width: (80 - 2 * (root.model.tasks.segments.length - 1)) / root.model.tasks.segments.length
                                        height: 3
                                        radius: 1.5
                                        color: modelData
                                    }
                                }
                            }
                        }
                        Column {
                            objectName: "tasks-list"
                            visible: root.model.tasksExpanded
                            width: parent.width
                            Repeater {
                                model: root.model.tasksExpanded ? root.model.tasks.todos : []
                                RowLayout {
                                    id: taskStep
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
                                            opacity: taskStep.modelData.iconOpacity
                                            source: Metal.iconSource(taskStep.modelData.icon, modelData.iconColor)
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        Layout.topMargin: 4
                                        Layout.bottomMargin: 4
                                        text: taskStep.modelData.text
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 13
                                        opacity: taskStep.modelData.textOpacity
                                        color: taskStep.modelData.textColor
                                    }
                                    Text {
                                        visible: taskStep.modelData.now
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
                    visible: !root.model.stashOpen && root.model.showStashBadge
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
                            Text { text: "Stash"; font.pixelSize: 12; color: root.model.stashLabelColor }
                            Text { text: String(root.model.stash.length); font.pixelSize: 11; color: root.model.stashCountColor }
                        }
                        ToolTip.text: root.model.stashTooltip
                        ToolTip.visible: badgeMouse.containsMouse
                        ToolTip.delay: 600
                        MouseArea { id: badgeMouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.model.toggleStash() }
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
