import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal

// A popup menu of entries [{kind, label, disabled, checked, icon, description}]: items, headings,
// information lines and separators; an item may carry an icon and a line of description. An item's element id is the menu's id, ":" and its index; a pick closes the
// menu and reports the index. It stays 8 px inside the window; taller than that, it scrolls (the
// wheel, and the keys that walk it: the arrows, Home, End and the page keys; Enter picks).
Popup {
    id: menu
    property var entries: []
    property int minWidth: 200
    property int highlighted: -1
    // Where the pointer last moved, in the window: rows that scroll under a pointer at rest take
    // no highlight from it, or the keys' walk would be undone as it scrolls.
    property point pointer: Qt.point(-1, -1)
    readonly property var usable: {
        const out = []
        for (let i = 0; i < entries.length; ++i) out.push(entries[i].kind === "item" && !entries[i].disabled)
        return out
    }
    signal picked(int index)
    padding: 4
    margins: 8
    // As wide as its widest entry asks (the column itself is as wide as the menu). Its height is
    // left implicit, so the window's edge may cut it down to what fits.
    width: Math.max(minWidth, list.widest + 8)
    implicitHeight: list.implicitHeight + topPadding + bottomPadding
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    focus: true
    onAboutToShow: { highlighted = -1; scroller.contentY = 0 }
    background: Rectangle { radius: 14; color: ActivePalette.popover_bg; border.color: ActivePalette.divider }

    function pick(index) {
        if (index < 0 || index >= entries.length || !usable[index]) return
        menu.close()
        menu.picked(index)
    }
    // Keeps the highlighted entry inside the part that shows.
    function reveal(index) {
        const row = rows.itemAt(index)
        if (!row) return
        if (row.y < scroller.contentY) scroller.contentY = row.y
        else if (row.y + row.height > scroller.contentY + scroller.height)
            scroller.contentY = row.y + row.height - scroller.height
    }

    contentItem: Flickable {
        id: scroller
        objectName: menu.objectName + ":scroll"
        clip: true
        focus: true
        contentWidth: width
        contentHeight: list.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                menu.pick(menu.highlighted)
                event.accepted = true
                return
            }
            if (!Metal.menuWalkKey(event.key)) return
            const next = Metal.menuStep(menu.usable, menu.highlighted, event.key)
            menu.highlighted = next
            menu.reveal(next)
            event.accepted = true
        }

        Column {
            id: list
            width: menu.availableWidth
            readonly property real widest: {
                let w = 0
                for (let i = 0; i < children.length; ++i) w = Math.max(w, children[i].implicitWidth)
                return w
            }
            Repeater {
                id: rows
                model: menu.entries
                delegate: Item {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property string kind: modelData.kind
                    readonly property bool usable: kind === "item" && !modelData.disabled
                    objectName: menu.objectName + ":" + index
                    Accessible.role: kind === "item" ? Accessible.MenuItem : Accessible.StaticText
                    Accessible.name: modelData.label
                    Accessible.onPressAction: menu.pick(entry.index)
                    width: list.width
                    readonly property bool described: (modelData.description || "").length > 0
                    readonly property bool iconed: (modelData.icon || "").length > 0
                    implicitWidth: Math.max(label.implicitWidth, detail.implicitWidth) + 44 + (iconed ? 22 : 0)
                    height: kind === "separator" ? 9 : kind === "heading" ? 26 : described ? 44 : 28

                    Divider {
                        visible: entry.kind === "separator"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 6
                        width: parent.width - 12
                    }
                    Rectangle {
                        visible: entry.kind !== "separator"
                        anchors.fill: parent
                        radius: 10
                        color: entry.usable && menu.highlighted === entry.index ? ActivePalette.shade_veil
                                                                                : "transparent"
                        Image {
                            visible: entry.iconed
                            x: 10
                            y: entry.described ? 8 : (parent.height - 14) / 2
                            sourceSize: Qt.size(14, 14)
                            source: visible ? Metal.iconSource(entry.modelData.icon, ActivePalette.text_secondary) : ""
                        }
                        Text {
                            id: detail
                            visible: entry.described
                            x: label.x
                            y: 24
                            text: entry.modelData.description || ""
                            color: ActivePalette.text_muted
                            font.pointSize: 11.5 * 0.75
                        }
                        Text {
                            id: label
                            x: entry.iconed ? 32 : 10
                            y: entry.described ? 6 : (parent.height - height) / 2
                            text: entry.modelData.label
                            color: entry.kind === "heading" ? ActivePalette.text_secondary
                                 : entry.usable ? ActivePalette.text_primary : ActivePalette.text_muted
                            font.pointSize: (entry.kind === "heading" ? 11.5 : 12.5) * 0.75
                            font.weight: entry.kind === "heading" ? Font.Medium : Font.Normal
                        }
                        Image {
                            visible: entry.modelData.checked === true
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(14, 14)
                            source: visible ? Metal.iconSource("check", ActivePalette.text_primary) : ""
                        }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            enabled: entry.usable
                            hoverEnabled: enabled
                            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                            // The row the pointer comes onto takes the one highlight, which the
                            // keys then walk on from.
                            function follow() {
                                const p = area.mapToItem(null, area.mouseX, area.mouseY)
                                if (p.x === menu.pointer.x && p.y === menu.pointer.y) return
                                menu.pointer = p
                                menu.highlighted = entry.index
                            }
                            onEntered: follow()
                            onPositionChanged: follow()
                            onClicked: menu.pick(entry.index)
                        }
                    }
                }
            }
        }
    }
}
