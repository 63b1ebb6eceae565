import QtQuick
import QtQuick.Controls.Basic
import Quorline.Assets
import Quorline.Metal
import Quorline.Terminal

// A thread's terminals, as the bottom drawer ("terminal-drawer", with its top edge to drag) or as
// the side panel ("terminal-panel", a framed column 520 px wide): the panes of the active split
// group, side by side or stacked; with one terminal its buttons float over it, with two or more a
// 144 px list of every terminal by group stands at the right; without any, the empty state.
Item {
    id: root
    property TerminalDrawerModel model
    readonly property bool asPanel: objectName === "terminal-panel"
    // The drawer sits at the bottom of the rounded chat card: the corners it shares with the card.
    property real bottomLeftRadius: 0
    property real bottomRightRadius: 0
    readonly property real leftCorner: asPanel ? 0 : bottomLeftRadius
    readonly property real rightCorner: asPanel ? 0 : bottomRightRadius
    implicitWidth: 520

    Rectangle {
        id: frame
        x: 0
        y: root.asPanel ? 12 : 0
        width: Math.max(0, parent.width - (root.asPanel ? 12 : 0))
        height: Math.max(0, parent.height - (root.asPanel ? 24 : 0))
        radius: root.asPanel ? 18 : 0
        color: root.asPanel ? ActivePalette.panel_bottom : "transparent"
        border.width: root.asPanel ? 1 : 0
        border.color: ActivePalette.divider
        clip: true

        CornerBox {
            visible: !root.asPanel
            anchors.fill: parent
            color: ActivePalette.panel_bottom
            bottomLeftRadius: root.leftCorner
            bottomRightRadius: root.rightCorner
        }

        MouseArea {
            id: edge
            objectName: "terminal-drawer-edge"
            visible: !root.asPanel
            width: parent.width
            height: 6
            cursorShape: Qt.SizeVerCursor
            Accessible.role: Accessible.Separator
            Accessible.name: "Resize the terminal drawer"
            onPressed: (mouse) => root.model.startResize(mapToItem(null, mouse.x, mouse.y).y)
            onPositionChanged: (mouse) => {
                const p = mapToItem(null, mouse.x, mouse.y)
                root.model.resizeTo(p.x, p.y)
            }
            onReleased: root.model.endResize()
            Rectangle { width: parent.width; height: 1; color: ActivePalette.divider }
        }

        Item {
            id: content
            x: root.asPanel ? 1 : 0
            y: root.asPanel ? 1 : edge.height
            width: parent.width - (root.asPanel ? 2 : 0)
            height: parent.height - y - (root.asPanel ? 1 : 0)
            readonly property bool listShown: root.model !== null && root.model.hasTerminals && !root.model.single

            Column {
                objectName: "terminal-empty"
                visible: root.model !== null && !root.model.hasTerminals
                anchors.centerIn: parent
                spacing: 12
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model ? root.model.emptyText : ""
                    color: ActivePalette.text_muted
                    font.pixelSize: 13
                }
                MetalButton {
                    objectName: "terminal-empty-new"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "plus"
                    label: root.model ? root.model.emptyButton : ""
                    onClicked: root.model.newTerminal()
                }
            }

            Item {
                id: paneArea
                objectName: "terminal-panes"
                width: parent.width - (content.listShown ? 144 : 0)
                height: parent.height
                Repeater {
                    id: panes
                    model: root.model ? root.model.panes : null
                    delegate: Item {
                        id: pane
                        required property int index
                        required property int number
                        required property TerminalView view
                        required property bool divider
                        required property bool active
                        readonly property bool stacked: root.model !== null && root.model.vertical
                        readonly property bool bottomRow: !stacked || index === panes.count - 1
                        readonly property bool rightmost: (stacked || index === panes.count - 1) && !content.listShown
                        objectName: "terminal-pane" + number
                        x: stacked ? 0 : Math.round(index * paneArea.width / panes.count)
                        y: stacked ? Math.round(index * paneArea.height / panes.count) : 0
                        width: stacked ? paneArea.width
                                       : Math.round((index + 1) * paneArea.width / panes.count) - x
                        height: stacked ? Math.round((index + 1) * paneArea.height / panes.count) - y
                                        : paneArea.height
                        Terminal {
                            anchors.fill: parent
                            anchors.leftMargin: pane.divider && !pane.stacked ? 1 : 0
                            anchors.topMargin: pane.divider && pane.stacked ? 1 : 0
                            view: pane.view
                            bottomLeftRadius: pane.bottomRow && (pane.stacked || pane.index === 0) ? root.leftCorner : 0
                            bottomRightRadius: pane.bottomRow && pane.rightmost ? root.rightCorner : 0
                        }
                        Rectangle {
                            visible: pane.divider
                            width: pane.stacked ? parent.width : 1
                            height: pane.stacked ? 1 : parent.height
                            color: ActivePalette.divider
                            opacity: pane.active ? 1 : 0.7
                        }
                    }
                }

                // One terminal: its buttons float in the pane area's top right corner.
                Rectangle {
                    objectName: "terminal-actions-bar"
                    visible: root.model !== null && root.model.single
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 8
                    width: floating.implicitWidth + 8
                    height: floating.implicitHeight + 8
                    radius: 8
                    color: ActivePalette.popover_bg
                    border.width: 1
                    border.color: ActivePalette.divider
                    TerminalActions {
                        id: floating
                        anchors.centerIn: parent
                        model: root.model
                        prefix: "terminal-actions"
                    }
                }
            }

            // Two or more: the list of every terminal, by group.
            Item {
                objectName: "terminal-list"
                visible: content.listShown
                x: paneArea.width
                width: 144
                height: parent.height
                Rectangle { width: 1; height: parent.height; color: ActivePalette.divider }
                Item {
                    id: listHeader
                    x: 1
                    width: parent.width - 1
                    height: 22
                    TerminalActions {
                        anchors.centerIn: parent
                        model: root.model
                        prefix: "terminal-sidebar-actions"
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ActivePalette.divider }
                }
                Flickable {
                    objectName: "terminal-groups"
                    x: 5
                    y: listHeader.height + 4
                    width: parent.width - 10
                    height: parent.height - y
                    contentHeight: groupColumn.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    Column {
                        id: groupColumn
                        width: parent.width
                        spacing: 2
                        Repeater {
                            model: root.model ? root.model.groups : []
                            delegate: Column {
                                id: group
                                required property terminalGroup modelData
                                width: groupColumn.width
                                spacing: 1
                                Rectangle {
                                    objectName: "terminal-group" + group.modelData.index
                                    width: parent.width
                                    height: 22
                                    radius: 4
                                    color: group.modelData.highlighted ? ActivePalette.hover_veil
                                           : groupHover.hovered ? ActivePalette.hover_veil : "transparent"
                                    HoverHandler { id: groupHover }
                                    TapHandler { onTapped: root.model.selectGroup(group.modelData.index) }
                                    Row {
                                        x: 6
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 6
                                        Icon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: group.modelData.icon
                                            size: 12
                                            color: ActivePalette.text_soft
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: group.modelData.label
                                            font.pixelSize: 11
                                            color: ActivePalette.text_secondary
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: group.modelData.count
                                            font.pixelSize: 10
                                            color: ActivePalette.text_primary
                                            opacity: 0.7
                                        }
                                    }
                                }
                                Repeater {
                                    model: group.modelData.rows
                                    delegate: Rectangle {
                                        id: row
                                        required property terminalRow modelData
                                        objectName: "terminal-row" + modelData.number
                                        width: group.width
                                        height: 24
                                        radius: 6
                                        color: modelData.active ? ActivePalette.hover_veil
                                               : rowHover.hovered ? ActivePalette.hover_veil : "transparent"
                                        border.width: modelData.active ? 1 : 0
                                        border.color: ActivePalette.divider
                                        Accessible.role: Accessible.ListItem
                                        Accessible.name: modelData.label
                                        Accessible.selected: modelData.active
                                        Accessible.onPressAction: root.model.selectRow(modelData.number)
                                        HoverHandler { id: rowHover }
                                        TapHandler { onTapped: root.model.selectRow(row.modelData.number) }
                                        Row {
                                            x: 8
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 6
                                            Icon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                name: "square-terminal"
                                                size: 12
                                                color: ActivePalette.text_soft
                                            }
                                            Text {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: row.modelData.label
                                                font.pixelSize: 12
                                                color: ActivePalette.text_primary
                                            }
                                        }
                                        Rectangle {
                                            objectName: "terminal-row-close" + row.modelData.number
                                            anchors.right: parent.right
                                            anchors.rightMargin: 4
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 16
                                            height: 16
                                            radius: 4
                                            visible: rowHover.hovered || row.modelData.active
                                            color: closeArea.containsMouse ? ActivePalette.hover_veil : "transparent"
                                            Accessible.role: Accessible.Button
                                            Accessible.name: row.modelData.closeTooltip
                                            Accessible.onPressAction: root.model.closeRow(row.modelData.number)
                                            Icon {
                                                anchors.centerIn: parent
                                                name: "x"
                                                size: 12
                                                color: ActivePalette.text_soft
                                            }
                                            // The row's own click does not run: this area takes the press.
                                            MouseArea {
                                                id: closeArea
                                                anchors.fill: parent
                                                hoverEnabled: true
                                                onClicked: root.model.closeRow(row.modelData.number)
                                            }
                                            ToolTip.visible: closeArea.containsMouse
                                            ToolTip.delay: 600
                                            ToolTip.text: row.modelData.closeTooltip
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
