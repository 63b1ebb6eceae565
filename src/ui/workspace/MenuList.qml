import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Quorline.Metal
import Quorline.Workspace

// One level of a context menu over a MenuListModel: rows of items, separators and submenus.
// A submenu opens beside its row; choosing an item hands it to the model, which closes the menu.
// Taller than `maxHeight` it scrolls: the wheel, and the highlight the keys move is kept in view.
Rectangle {
    id: root
    property MenuListModel menu: null
    property int openRow: -1
    // Where the pointer last moved, in the window: rows that scroll under a pointer at rest take
    // no highlight from it, or the keys' walk would be undone as it scrolls.
    property point pointer: Qt.point(-1, -1)
    // What the window leaves it; its holder keeps it inside the window.
    property real maxHeight: root.Window.window ? root.Window.window.height - 16 : 100000
    // The widest row's own width, within the menu's minimum and maximum.
    readonly property real naturalWidth: {
        let w = 0
        for (let k = 0; k < column.children.length; ++k) w = Math.max(w, column.children[k].implicitWidth || 0)
        return w
    }
    readonly property real rowWidth: Math.max(menu ? menu.minWidth : 0, Math.min(naturalWidth,
                                              menu && menu.maxWidth > 0 ? menu.maxWidth : 10000))

    width: rowWidth + 8
    Keys.onPressed: (event) => { if (root.menu && root.menu.key(event.key)) event.accepted = true }
    Connections {
        target: root.menu
        function onSubmenuRequested(row) {
            root.openRow = row
            if (sub.item) (sub.item as Item).forceActiveFocus()
        }
        function onHighlightChanged() { root.reveal(root.menu.highlighted) }
    }
    height: Math.min(column.implicitHeight + 8, Math.max(maxHeight, 38))
    radius: 12
    color: ActivePalette.popover_bg
    border.color: ActivePalette.divider

    Flickable {
        id: scroller
        objectName: "menu-scroll"
        x: 4; y: 4
        width: root.rowWidth
        height: root.height - 8
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            Repeater {
                id: rows
                model: root.menu
                delegate: AccessibleControl {
                    id: row
                    required property int index
                    required property string kind
                    required property string label
                    required property string icon
                    required property bool enabled
                    required property bool checked
                    required property bool danger
                    required property string tooltip
                    objectName: "menu-item-" + index
                    // A disabled entry is disabled to screen readers too, and says why.
                    disabled: !enabled && kind !== "separator"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: label
                    Accessible.description: tooltip
                    Accessible.onPressAction: if (kind !== "submenu") root.menu.choose(index)
                    readonly property string text: label
                    readonly property bool hovered: area.containsMouse
                    width: root.rowWidth
                    implicitWidth: rowContent.implicitWidth + 20
                    height: kind === "separator" ? 9 : 30

                    Rectangle {
                        visible: row.kind === "separator"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 6; width: parent.width - 12; height: 1
                        color: ActivePalette.divider
                    }
                    Rectangle {
                        objectName: "menu-row-light"
                        visible: row.kind !== "separator" && row.enabled
                                 && (root.openRow === row.index || root.menu.highlighted === row.index)
                        anchors.fill: parent
                        radius: 8
                        color: ActivePalette.hover_veil
                    }
                    Row {
                        id: rowContent
                        visible: row.kind !== "separator"
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Image {
                            width: 14; height: 14
                            anchors.verticalCenter: parent.verticalCenter
                            source: row.icon.length > 0 ? Metal.iconSource(row.icon, labelText.color) : ""
                        }
                        Text {
                            id: labelText
                            text: row.label
                            font.pixelSize: 13
                            color: !row.enabled ? ActivePalette.text_muted
                                   : row.danger ? ActivePalette.danger_text : ActivePalette.text_primary
                        }
                        Text {
                            visible: row.checked
                            text: "\u2713"
                            font.pixelSize: 12
                            color: ActivePalette.text_secondary
                        }
                        Text {
                            visible: row.kind === "submenu"
                            text: "\u203a"
                            font.pixelSize: 13
                            color: ActivePalette.text_muted
                        }
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        enabled: row.kind !== "separator"
                        hoverEnabled: true
                        // The row the pointer comes onto takes the one highlight, which the
                        // keys then walk on from.
                        function follow() {
                            const p = area.mapToItem(null, area.mouseX, area.mouseY)
                            if (p.x === root.pointer.x && p.y === root.pointer.y) return
                            root.pointer = p
                            root.menu.setHighlighted(row.index)
                            if (row.kind === "submenu" && row.enabled) root.openRow = row.index
                        }
                        onEntered: follow()
                        onPositionChanged: follow()
                        onClicked: {
                            if (row.kind === "submenu") root.openRow = row.enabled ? row.index : -1
                            else root.menu.choose(row.index)
                        }
                    }
                    ToolTip.visible: row.tooltip.length > 0 && area.containsMouse
                    ToolTip.delay: 400
                    ToolTip.text: row.tooltip
                }
            }
        }
    }

    Loader {
        id: sub
        active: root.openRow >= 0 && root.menu !== null
        // Beside its row, or on the other side when the window has no room to the right.
        x: {
            const w = item ? item.width : 0
            const right = root.mapToItem(null, root.width - 4 + w, 0).x
            return root.Window.window && right > root.Window.window.width - 8 ? 4 - w : root.width - 4
        }
        y: 4 + root.rowY(root.openRow) - scroller.contentY
        // By file: a component may not hold itself directly.
        source: active ? "MenuList.qml" : ""
        onLoaded: {
            item.objectName = "submenu"
            item.menu = root.menu.submenu(root.openRow)
        }
    }
    Connections {
        target: sub.item ? (sub.item as MenuList).menu : null
        function onBackRequested() {
            root.openRow = -1
            root.forceActiveFocus()
        }
    }

    // Keeps row i inside the part that shows.
    function reveal(i) {
        const row = rows.itemAt(i)
        if (!row) return
        if (row.y < scroller.contentY) scroller.contentY = row.y
        else if (row.y + row.height > scroller.contentY + scroller.height)
            scroller.contentY = row.y + row.height - scroller.height
    }

    function rowY(i) {
        const row = rows.itemAt(i)
        return row ? row.y : 0
    }
}
