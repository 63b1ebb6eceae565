import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Workspace

// The main window's content: the sidebar column, the chat card (header, the thread's main view or
// the empty state, the drawer under it, the right panel beside it), the page that replaces them,
// then the overlays, the header's menu and the dialogs. Which panels each slot holds, which show
// and every size are the frame's (FrameModel).
Rectangle {
    id: root
    objectName: "workspace"
    property FrameModel frame
    readonly property ChatHeaderModel header: frame ? frame.header : null
    // The window's own clear paints the background: a rectangle over the whole window would be
    // one more layer of pixels on every frame where the processor draws them all (OpenGL on a
    // software rasteriser).
    color: "transparent"

    Component.onCompleted: frame.attachRoot(root)
    Actions.table: frame ? frame.actions : null
    Binding { target: root.frame; property: "viewportWidth"; value: root.width }
    Binding { target: root.frame; property: "viewportHeight"; value: root.height }
    // The held modifiers (the number hints) the frame reads from every key of the window.
    Keys.onPressed: (event) => { if (root.frame.numberKey(event.key, event.modifiers)) event.accepted = true }

    // Where the pointer is: a row's menu opens there.
    HoverHandler { onPointChanged: root.frame.setPointer(point.position.x, point.position.y) }

    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "title"
        value: root.frame.windowTitle
    }
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "color"
        value: ActivePalette.window_bg
    }

    RowLayout {
        id: regions
        anchors.fill: parent
        spacing: 0
        visible: !root.frame.pageShown

        Item {
            id: sidebarColumn
            objectName: "sidebar-column"
            visible: root.frame.sidebarOpen
            Layout.preferredWidth: root.frame.sidebarWidth
            Layout.fillHeight: true
            z: 1

            // The column's own top: the sidebar's toggle and the program's mark, which shows
            // every project again.
            Row {
                id: brandRow
                objectName: "sidebar-brand-row"
                x: 10
                width: parent.width - 22
                height: 52
                spacing: 8
                MetalButton {
                    objectName: "hide-sidebar"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "panel-left-close"
                    style: Metal.Ghost
                    tooltip: root.header.sidebarTooltip
                    onClicked: root.header.toggleSidebar()
                }
                Row {
                    objectName: "brand"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                    spacing: 8
                    Accessible.role: Accessible.Button
                    Accessible.name: "Quorline Rido"
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: Metal.iconSource("icons/brand-mark.svg", ActivePalette.text_primary)
                        sourceSize: Qt.size(18, 18)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Quorline"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: ActivePalette.text_primary
                    }
                    MonoPill { anchors.verticalCenter: parent.verticalCenter; caption: "Rido" }
                    TapHandler { onTapped: root.frame.clickBrand() }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }

            Item {
                objectName: "sidebar-host"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: brandRow.bottom
                anchors.bottom: sidebarFooter.top
                PanelSlot { model: root.frame.sidebarPanels }
                // The undo bar: for 5 s after a settle, snooze, unpin, archive or discard. Made the
                // first time it shows.
                LateLoader {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    height: 40
                    visible: root.frame.undoLabel.length > 0
                    wanted: visible
                    sourceComponent: Component {
                        Rectangle {
                            objectName: "undo-bar"
                            radius: 10
                            color: ActivePalette.popover_bg
                            border.color: ActivePalette.divider
                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.frame.undoLabel
                                font.pixelSize: 12
                                color: ActivePalette.text_primary
                            }
                            MetalButton {
                                objectName: "undo-thread-action"
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                size: Metal.Small
                                label: root.frame.undoButtonText
                                onClicked: root.frame.undoThreadAction()
                            }
                        }
                    }
                }
            }

            // The settings and usage pages, under the list.
            Row {
                id: sidebarFooter
                objectName: "sidebar-footer"
                x: 8
                anchors.bottom: parent.bottom
                height: 40
                spacing: 2
                MetalButton {
                    objectName: "open-settings"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "settings"
                    style: Metal.Ghost
                    tooltip: "Settings"
                    onClicked: root.frame.openSettingsPage()
                }
                MetalButton {
                    objectName: "open-usage"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "chart-no-axes-column"
                    style: Metal.Ghost
                    tooltip: "Usage"
                    onClicked: root.frame.openUsagePage()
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
                onPressed: root.frame.startSidebarResize()
                onPositionChanged: (mouse) => {
                    if (!pressed) return
                    const p = mapToItem(root, mouse.x, mouse.y)
                    root.frame.pointerMoved(p.x, p.y)
                }
                onReleased: root.frame.pointerReleased()
                onDoubleClicked: root.frame.resetSidebarWidth()
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 2
                    height: parent.height
                    color: ActivePalette.divider
                    visible: rail.containsMouse || root.frame.sidebarResizing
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
                x: root.frame.sidebarOpen ? 0 : 8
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
                        header: root.header
                        frame: root.frame
                    }

                    // The chat column, then at most one panel at its right.
                    Item {
                        id: body
                        objectName: "chat-body"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // A wide surface gives way before the chat's own minimum.
                        readonly property real panelWidth: root.frame.rightPanelShown
                            ? Math.max(0, Math.min(root.frame.rightPanelWidth, width - root.frame.chatMinWidth)) : 0
                        Binding { target: root.frame; property: "bodyWidth"; value: body.width }

                        Item {
                            id: chatColumn
                            objectName: "chat-column"
                            width: Math.max(root.frame.chatMinWidth, body.width - body.panelWidth)
                            height: body.height
                            clip: true

                            // The active thread's main view (each thread keeps the one it got).
                            Item {
                                objectName: "chat-host"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.bottom: drawer.visible ? drawer.top : parent.bottom
                                visible: root.frame.hasActiveThread
                                PanelSlot { model: root.frame.mainPanels }
                            }

                            // Made the first time no thread is open.
                            LateLoader {
                                anchors.centerIn: parent
                                visible: !root.frame.hasActiveThread
                                wanted: visible
                                sourceComponent: Component {
                                    ColumnLayout {
                                        objectName: "empty-state"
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
                                            onClicked: root.frame.emptyStateNewThread()
                                        }
                                    }
                                }
                            }

                            // The drawer under the chat (its panel carries the edge to drag).
                            Item {
                                id: drawer
                                objectName: "drawer-host"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                height: root.frame.drawerHeight
                                visible: root.frame.drawerShown
                                PanelSlot {
                                    model: root.frame.drawerPanels
                                    cornered: true
                                    bottomLeftRadius: card.radius
                                    // A panel at the right takes the card's other corner.
                                    bottomRightRadius: body.panelWidth > 0 ? 0 : card.radius
                                }
                            }

                            // What floats over the chat column (the detached device panel).
                            Item {
                                objectName: "floating-host"
                                anchors.fill: parent
                                z: 2
                                PanelSlot { model: root.frame.floatingPanels; sizing: 2 }
                            }
                        }

                        Item {
                            objectName: "right-panel-host"
                            x: chatColumn.width
                            width: body.panelWidth
                            height: body.height
                            PanelSlot { model: root.frame.rightPanels; sizing: 1; held: root.frame.threadViewsHeld }
                        }
                    }
                }
            }
        }
    }

    Item {
        objectName: "settings-host"
        anchors.fill: parent
        visible: root.frame.pageShown
        PanelSlot { model: root.frame.pagePanels }
    }

    Item {
        objectName: "overlay-host"
        anchors.fill: parent
        PanelSlot { model: root.frame.overlayPanels }
    }

    // The header's menu, kept 8 px inside the window; a press outside dismisses it.
    Item {
        id: menuLayer
        anchors.fill: parent
        visible: root.frame.headerMenu !== null
        // The menu is made the first time one opens, from its own file.
        onVisibleChanged: if (visible) {
            headerMenu.take({objectName: "header-menu", menu: root.frame.headerMenu, focus: true})
            headerMenu.forceActiveFocus()
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: root.frame.closeHeaderMenu()
        }
        PartLoader {
            id: headerMenu
            part: Qt.resolvedUrl("MenuList.qml")
            x: Math.max(8, Math.min(root.frame.headerMenuX, root.width - width - 8))
            y: Math.max(8, Math.min(root.frame.headerMenuY, root.height - height - 8))
            focus: menuLayer.visible
            Binding { target: headerMenu.item; property: "menu"; value: root.frame.headerMenu; when: headerMenu.item !== null }
        }
    }

    // The dialogs are made while they are open, from their own files: closed, they were nearly
    // half of the window's objects at start, and compiling them with the window cost its first
    // frame. A loader is a focus scope, so it passes the keys on to its dialog.
    PartLoader {
        anchors.fill: parent
        part: Qt.resolvedUrl("ConfirmDialog.qml")
        wanted: root.frame.confirmDialog.open
        keep: false
        focus: wanted
        initial: () => ({dialog: root.frame.confirmDialog})
    }
    PartLoader {
        id: frameDialog
        anchors.fill: parent
        part: Qt.resolvedUrl("DialogLayer.qml")
        wanted: !!root.frame.frameDialog && root.frame.frameDialog.open
        visible: wanted
        focus: wanted
        initial: () => ({dialog: root.frame.frameDialog})
        Binding { target: frameDialog.item; property: "dialog"; value: root.frame.frameDialog; when: frameDialog.item !== null }
    }
}
