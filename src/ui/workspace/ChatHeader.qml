import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Workspace

// The strip above the chat: breadcrumb, parent, title (plain, button or rename field) and the
// panel toggles. Every decision is the header model's.
ColumnLayout {
    id: root
    property ChatHeaderModel header
    property FrameModel frame
    spacing: 0

    Item {
        id: row
        objectName: "chat-header"
        Layout.fillWidth: true
        Layout.preferredHeight: 52

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onPressed: (mouse) => {
                const p = mapToItem(null, mouse.x, mouse.y)
                root.header.contextMenuAt(p.x, p.y)
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: root.frame && root.frame.sidebarOpen ? 20 : 12
            anchors.rightMargin: 12
            spacing: 8

            MetalButton {
                objectName: "show-sidebar"
                visible: root.header.showSidebarButton
                icon: "panel-left-open"  // the icon set has no plain "panel-left"
                tooltip: root.header.sidebarTooltip
                style: Metal.Ghost
                onClicked: root.header.toggleSidebar()
            }
            RowLayout {
                objectName: "project-breadcrumb"
                visible: root.header.breadcrumbShown
                spacing: 8
                CountBadge { label: root.header.projectInitials; index: root.header.projectColor }
                Text {
                    Layout.maximumWidth: 160
                    text: root.header.projectName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: crumbHover.hovered ? ActivePalette.text_primary : ActivePalette.text_muted
                }
                TapHandler { onTapped: root.header.clickBreadcrumb() }
                HoverHandler { id: crumbHover; cursorShape: Qt.PointingHandCursor }
                ToolTip.visible: crumbHover.hovered
                ToolTip.text: root.header.breadcrumbTooltip
            }
            Text { visible: root.header.breadcrumbShown; text: "/"; font.pixelSize: 14; color: ActivePalette.text_soft }
            RowLayout {
                objectName: "parent-thread"
                visible: root.header.parentShown
                spacing: 6
                Text {
                    Layout.maximumWidth: 200
                    text: root.header.parentTitle
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: ActivePalette.text_muted
                }
                Text { text: "/"; font.pixelSize: 14; color: ActivePalette.text_soft }
                Image { Layout.preferredWidth: 14; Layout.preferredHeight: 14; source: Metal.iconSource("bot", ActivePalette.text_muted) }
                TapHandler { onTapped: root.header.clickParent() }
                HoverHandler { id: parentHover; cursorShape: Qt.PointingHandCursor }
                ToolTip.visible: parentHover.hovered
                ToolTip.text: root.header.parentTooltip
            }

            Text {
                objectName: "thread-title-plain"
                visible: root.header.titleForm === "plain"
                Layout.minimumWidth: 0
                Layout.fillWidth: true
                text: root.header.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            Rectangle {
                id: titleButton
                objectName: "thread-title"
                visible: root.header.titleForm === "button"
                Layout.minimumWidth: 0
                Layout.maximumWidth: titleRow.implicitWidth + 12
                Layout.fillWidth: true
                height: 28
                radius: 8
                color: titleHover.hovered ? ActivePalette.hover_veil : "transparent"
                onXChanged: root.storeTitleBounds()
                onWidthChanged: root.storeTitleBounds()
                RowLayout {
                    id: titleRow
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    spacing: 4
                    Text {
                        objectName: "thread-title-text"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        text: root.header.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: ActivePalette.text_primary
                    }
                    Item {
                        objectName: "thread-title-chevron"
                        Layout.preferredWidth: 14; Layout.preferredHeight: 14
                        Image {
                            anchors.fill: parent
                            visible: titleHover.hovered
                            source: Metal.iconSource("chevron-down", ActivePalette.text_muted)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: { root.storeTitleBounds(); root.header.chevronClicked() }
                        }
                    }
                }
                HoverHandler { id: titleHover; cursorShape: Qt.PointingHandCursor }
                MouseArea {
                    anchors.fill: parent
                    anchors.rightMargin: 20
                    onClicked: (mouse) => { root.storeTitleBounds(); root.header.titleClicked(1, mouse.modifiers, false) }
                    onDoubleClicked: (mouse) => root.header.titleClicked(2, mouse.modifiers, false)
                }
                ToolTip.visible: titleHover.hovered && !root.header.menuOpen
                ToolTip.text: root.header.title
                ToolTip.delay: 600
            }
            Rectangle {
                objectName: "thread-rename"
                KeyContext.name: "InlineRename"
                visible: root.header.titleForm === "rename"
                Layout.fillWidth: true
                Layout.maximumWidth: 480
                height: 28
                radius: 8
                color: ActivePalette.well_top
                Actions.table: root.header.renameActions
                TextField {
                    id: renameField
                    objectName: "thread-rename-input"
                    cursorDelegate: Caret {}
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    background: null
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: ActivePalette.text_primary
                    selectionColor: ActivePalette.hue_blue
                    onAccepted: root.header.commitRename(text)
                }
                onVisibleChanged: if (visible) { renameField.text = root.header.title; renameField.selectAll(); renameField.forceActiveFocus() }
            }
            Item { Layout.fillWidth: true }

            RowLayout {
                spacing: 4
                MetalButton {
                    objectName: "toggle-thread-details"
                    icon: "square-menu"
                    style: Metal.Ghost
                    selected: root.header.detailsSelected
                    tooltip: root.header.detailsTooltip
                    onClicked: root.header.toggleProjectPanel()
                }
                Item {
                    objectName: root.header.terminalAvailable ? "" : "terminal-drawer-unavailable"
                    implicitWidth: terminalButton.implicitWidth
                    implicitHeight: terminalButton.implicitHeight
                    MetalButton {
                        id: terminalButton
                        objectName: "toggle-terminal-drawer"
                        icon: "square-terminal"  // the icon set has no "panel-bottom"
                        style: Metal.Ghost
                        disabled: !root.header.terminalAvailable
                        selected: root.header.terminalSelected
                        tooltip: root.header.terminalTooltip
                        onClicked: root.header.toggleTerminal()
                    }
                }
                Item {
                    implicitWidth: rightButton.implicitWidth
                    implicitHeight: rightButton.implicitHeight
                    MetalButton {
                        id: rightButton
                        objectName: "toggle-right-panel"
                        icon: "panel-right-open"  // the icon set has no plain "panel-right"
                        style: Metal.Ghost
                        selected: root.header.rightPanelSelected
                        tooltip: root.header.rightPanelTooltip
                        onClicked: root.header.toggleRightPanel()
                    }
                    StatusLed {
                        objectName: "right-panel-live"
                        visible: root.header.liveOn
                        anchors.top: parent.top; anchors.right: parent.right
                        anchors.topMargin: 1; anchors.rightMargin: 1
                        led: Metal.Green
                        pulse: root.header.livePulse
                    }
                }
            }
        }
    }
    Divider { Layout.fillWidth: true }

    function storeTitleBounds() {
        const p = titleButton.mapToItem(null, 0, 0)
        root.header.setTitleBounds(p.x, p.y, titleButton.width, titleButton.height)
    }
}
