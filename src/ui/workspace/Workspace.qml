import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Quorline.Metal
import Quorline.Workspace
import Quorline.Sidebar
import Quorline.ChatView
import Quorline.Palette
import Quorline.Toolkit

// The main window's content: sidebar column, chat card (header, chat or empty state), project
// panel and right-panel surface, then the overlays (palette, header menu, dialogs). Which
// regions show and every size is the frame model's.
Rectangle {
    id: root
    objectName: "workspace"
    property QtObject workspace
    property QtObject sidebar
    property QtObject catalog
    readonly property alias frame: frameModel
    readonly property alias header: headerModel
    color: ActivePalette.window_bg

    FrameModel {
        id: frameModel
        workspace: root.workspace
        sidebar: root.sidebar
        viewportWidth: root.width
        viewportHeight: root.height
    }
    ChatHeaderModel { id: headerModel; frame: frameModel }
    Actions.table: frameModel.actions
    Keys.onPressed: (event) => {
        frameModel.modifiersChanged(event.modifiers)
        if (frameModel.numberKey(event.key, event.modifiers)) event.accepted = true
    }
    Keys.onReleased: (event) => frameModel.modifiersChanged(event.modifiers)

    // The active thread's chat view takes the keys, else the workspace itself.
    function focusChat() {
        for (let i = 0; i < chatRepeater.count; ++i) {
            const view = chatRepeater.itemAt(i)
            // Into its composer, so typing after a menu or the palette closes lands there.
            if (view && view.active) { view.forceActiveFocus(); view.model.focusComposer(); return }
        }
        root.forceActiveFocus()
    }
    // Keys left nowhere (their item removed or hidden: an archived thread's row or view) would miss
    // every key context, Ctrl+Z among them: the active chat takes them.
    function keepKeys() {
        const f = root.Window.activeFocusItem
        if (!f || f === root.Window.contentItem || !f.visible || !f.enabled) root.focusChat()
    }
    Connections {
        target: root.Window.window
        // A focused item destroyed (a removed row, a closed field) leaves the keys on the window itself.
        function onActiveFocusItemChanged() { Qt.callLater(root.keepKeys) }
    }

    // Where the pointer last was: a row's menu opens there.
    HoverHandler { id: pointer }

    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "title"
        value: frameModel.windowTitle
    }

    RowLayout {
        id: regions
        anchors.fill: parent
        spacing: 0
        visible: !frameModel.settingsOpen

        Item {
            id: sidebarColumn
            objectName: "sidebar-column"
            visible: frameModel.sidebarOpen
            Layout.preferredWidth: frameModel.sidebarWidth
            Layout.fillHeight: true
            z: 1

            Item {
                objectName: "sidebar-host"
                anchors.fill: parent
                Sidebar {
                    id: sidebarView
                    anchors.fill: parent
                    visible: root.sidebar !== null
                    workspace: root.workspace
                    sidebar: root.sidebar
                }
                // The undo bar: for 5 s after a settle, snooze, unpin, archive or discard.
                Rectangle {
                    objectName: "undo-bar"
                    visible: frameModel.undoLabel.length > 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    height: 40
                    radius: 10
                    color: ActivePalette.popover_bg
                    border.color: ActivePalette.divider
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: frameModel.undoLabel
                        font.pixelSize: 12
                        color: ActivePalette.text_primary
                    }
                    MetalButton {
                        objectName: "undo-thread-action"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        size: Metal.Small
                        label: frameModel.undoButtonText
                        onClicked: frameModel.undoThreadAction()
                    }
                }
                Connections {
                    target: frameModel
                    function onSidebarRenameRequested(key) { if (root.sidebar) root.sidebar.startRenameByKey(key) }
                    function onRevealItem(threadId, item) { chatViews.revealItem(threadId, item) }
                }
                Connections {
                    target: root.sidebar
                    ignoreUnknownSignals: true
                    function onContextMenuRequested(threadId) {
                        const key = root.sidebar.threadKey(threadId)
                        const p = pointer.point.position
                        frameModel.openRowMenu(key, root.sidebar.selectedKeys(), root.sidebar.grouped, p.x, p.y)
                    }
                    function onFocusComposer(threadId) { chatViews.focusComposer(threadId) }
                    function onRevealItem(threadId, item) { chatViews.revealItem(threadId, item) }
                }
            }

            MouseArea {
                id: rail
                objectName: "sidebar-rail"
                x: parent.width - 8
                width: 16
                height: parent.height
                hoverEnabled: true
                cursorShape: Qt.SplitHCursor
                onPressed: frameModel.startSidebarResize()
                onPositionChanged: (mouse) => {
                    if (!pressed) return
                    const p = mapToItem(root, mouse.x, mouse.y)
                    frameModel.pointerMoved(p.x, p.y)
                }
                onReleased: frameModel.pointerReleased()
                onDoubleClicked: frameModel.resetSidebarWidth()
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 2
                    height: parent.height
                    color: ActivePalette.divider
                    visible: rail.containsMouse || frameModel.sidebarResizing
                }
            }
        }

        Item {
            id: mainColumn
            objectName: "main-column"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0

            ShadowBox {
                id: card
                objectName: "chat-card"
                x: frameModel.sidebarOpen ? 0 : 8
                y: 8
                width: parent.width - x - 8
                height: parent.height - 16
                radius: 24
                gradientFrom: ActivePalette.panel_top
                gradientTo: ActivePalette.panel_bottom
                shadows: ActivePalette.panel_shadow

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    ChatHeader {
                        Layout.fillWidth: true
                        header: headerModel
                        frame: frameModel
                    }

                    // The chat column, then at most one panel at its right: the project panel
                    // without a surface, else the surface's panel.
                    Item {
                        id: body
                        objectName: "chat-body"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        readonly property real panelWidth: frameModel.projectPanelShown || frameModel.surface >= 0 ? 292 : 0

                        Item {
                            id: chatColumn
                            objectName: "chat-column"
                            width: Math.max(frameModel.chatMinWidth, body.width - body.panelWidth)
                            height: body.height
                            clip: true
                            // Where the floating device window may go, in the window's coordinates.
                            function measure() {
                                const p = mapToItem(root, 0, 0)
                                frameModel.deviceFloat.setContentArea(p.x, p.y, width, height)
                            }
                            onWidthChanged: measure()
                            onHeightChanged: measure()
                            Component.onCompleted: measure()
                            Connections {
                                target: frameModel
                                function onChanged() { chatColumn.measure() }
                            }

                            // One chat view per thread shown so far; the active one is visible.
                            Item {
                                objectName: "chat-host"
                                anchors.fill: parent
                                visible: frameModel.hasActiveThread
                                ChatViews { id: chatViews; workspace: root.workspace }
                                Repeater {
                                    id: chatRepeater
                                    model: chatViews
                                    delegate: ChatView {
                                        id: chatView
                                        required session
                                        required property bool active
                                        anchors.fill: parent
                                        visible: active
                                        enabled: active
                                        workspace: root.workspace
                                        catalog: root.catalog
                                        onAddProjectRequested: frameModel.addProject()
                                        Connections {
                                            target: chatViews
                                            function onComposerFocusRequested(s) { if (s === chatView.session) chatView.model.focusComposer() }
                                            function onItemRevealRequested(s, item) { if (s === chatView.session) chatView.revealItem(item) }
                                        }
                                        Connections {
                                            target: chatView.model
                                            function onSwitchProvider(instance, model) { chatViews.switchProvider(chatView.model, instance, model) }
                                        }
                                    }
                                }
                            }

                            ColumnLayout {
                                objectName: "empty-state"
                                anchors.centerIn: parent
                                visible: !frameModel.hasActiveThread
                                spacing: 14
                                MonoCaption { Layout.alignment: Qt.AlignHCenter; caption: "No thread open" }
                                Text {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: "Pick a thread, or start a new one."
                                    font.pixelSize: 22
                                    font.weight: Font.DemiBold
                                    color: ActivePalette.text_primary
                                }
                                MetalButton {
                                    objectName: "empty-new-thread"
                                    Layout.alignment: Qt.AlignHCenter
                                    icon: "square-pen"
                                    label: "New thread"
                                    onClicked: frameModel.emptyStateNewThread()
                                }
                            }
                        }

                        ProjectPanel {
                            x: chatColumn.width
                            height: body.height
                            visible: frameModel.projectPanelShown
                            frame: frameModel
                        }
                        SubagentsPanel {
                            x: chatColumn.width
                            height: body.height
                            visible: frameModel.surface === 1
                            frame: frameModel
                        }
                        SurfacePicker {
                            x: chatColumn.width
                            height: body.height
                            visible: frameModel.surface === 0
                            frame: frameModel
                            // The picker takes the letter keys while it is open.
                            onVisibleChanged: visible ? forceActiveFocus() : root.forceActiveFocus()
                        }
                        // Stand-ins until the browser, device and terminal panels are drawn here.
                        Repeater {
                            model: [{surface: 2, id: "browser-panel"}, {surface: 3, id: "device-panel"},
                                    {surface: 4, id: "terminal-panel"}]
                            delegate: PanelCard {
                            x: chatColumn.width
                            height: body.height
                                required property var modelData
                                objectName: modelData.id
                                visible: frameModel.surface === modelData.surface
                            }
                        }
                        // A detached device panel floats over the chat column.
                        FloatingDeviceWindow {
                            model: frameModel.deviceFloat
                            space: root
                            z: 2
                        }
                    }
                }
            }
        }
    }

    Item {
        objectName: "settings-host"
        anchors.fill: parent
        visible: frameModel.settingsOpen
        // Closing the settings gives the keys back to the active chat.
        onVisibleChanged: if (!visible) root.focusChat()
    }

    // The command palette's place: a backdrop that closes it, and the palette's host.
    Rectangle {
        objectName: "palette-backdrop"
        anchors.fill: parent
        visible: frameModel.paletteOpen
        color: ActivePalette.dark ? "#66000000" : "#29000000"
        MouseArea { anchors.fill: parent; onPressed: frameModel.closePalette() }
        // Typing goes to the palette while it is open, and back to the workspace (the chat) after.
        onVisibleChanged: if (!visible) root.focusChat()
        Item {
            objectName: "palette-host"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.12
            width: Math.min(600, parent.width - 32)
            height: commandPalette.implicitHeight
            MouseArea { anchors.fill: parent }  // presses inside stay inside
            PalettePanel {
                id: commandPalette
                anchors.fill: parent
                model: frameModel.palette
                onModelChanged: if (model) focusQuery()
            }
        }
    }

    // The header's menu, kept 8 px inside the window; a press outside dismisses it.
    Item {
        id: menuLayer
        anchors.fill: parent
        visible: frameModel.headerMenu !== null
        // Typing goes to the menu while it is open, then to the active chat (or the workspace);
        // a rename the menu started keeps its field.
        onVisibleChanged: {
            if (visible) headerMenu.forceActiveFocus()
            else if (!frameModel.renaming) root.focusChat()
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: frameModel.closeHeaderMenu()
        }
        MenuList {
            id: headerMenu
            objectName: "header-menu"
            menu: frameModel.headerMenu
            x: Math.max(8, Math.min(frameModel.headerMenuX, root.width - width - 8))
            y: Math.max(8, Math.min(frameModel.headerMenuY, root.height - height - 8))
            focus: menuLayer.visible
        }
    }

    CustomSnoozeDialog {
        form: frameModel.snoozeDialog
        onClosed: frameModel.closeSnoozeDialog()
    }
    ConfirmDialog { dialog: frameModel.confirmDialog }
}
