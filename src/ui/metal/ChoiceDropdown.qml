import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal

// A compact button showing the current choice, opening a menu of every choice with a check
// on the current one. `choices` is [{value, label, icon?}]; `triggerLabel` (when set)
// replaces the trigger's text; picking an item reports its value through `activated`. The menu
// stays 8 px inside the window and scrolls when taller than that (the wheel, the arrows, Home,
// End and the page keys; Enter picks).
MetalButton {
    id: root

    property var choices: []
    property var current: undefined
    property var triggerLabel: undefined
    readonly property var view: Metal.dropdownView(choices, current, triggerLabel)
    readonly property int currentIndex: view.checked.indexOf(true)
    readonly property alias menu: popup

    signal activated(int value)

    size: Metal.Compact
    style: Metal.Default
    caret: true
    label: view.triggerLabel
    hasLabel: true
    icon: currentIndex >= 0 && choices[currentIndex].icon !== undefined ? choices[currentIndex].icon : ""
    selected: popup.opened
    onClicked: popup.opened ? popup.close() : popup.open()

    Popup {
        id: popup
        objectName: Metal.dropdownPopoverId(root.objectName)
        property int highlighted: -1
        // Where the pointer last moved: rows scrolling under a pointer at rest take no highlight.
        property point pointer: Qt.point(-1, -1)
        y: root.height + 4
        padding: 0
        margins: 8
        width: Math.max(Metal.dropdownMenuMinWidth(), surface.implicitWidth)
        // Left implicit, so the window's edge may cut it down to what fits.
        implicitHeight: surface.implicitHeight
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        focus: true
        background: Item {}
        onAboutToShow: { highlighted = -1; scroller.contentY = 0 }

        function pick(index) {
            if (index < 0 || index >= root.choices.length) return
            popup.close()
            root.activated(root.choices[index].value)
        }
        function reveal(index) {
            const row = rows.itemAt(index)
            if (!row) return
            const y = row.y + 4
            if (y < scroller.contentY) scroller.contentY = y
            else if (y + row.height > scroller.contentY + scroller.height)
                scroller.contentY = y + row.height - scroller.height
        }

        contentItem: Flickable {
            id: scroller
            focus: true
            // Clipped only while it scrolls: the surface's shadow shows when it fits.
            clip: contentHeight > height
            contentWidth: width
            contentHeight: surface.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    popup.pick(popup.highlighted)
                    event.accepted = true
                    return
                }
                if (!Metal.menuWalkKey(event.key)) return
                popup.highlighted = Metal.menuStep(root.choices.map(() => true), popup.highlighted, event.key)
                popup.reveal(popup.highlighted)
                event.accepted = true
            }

            PopoverSurface {
                id: surface
                width: popup.width
                Repeater {
                    id: rows
                    model: root.choices
                    Rectangle {
                        id: item
                        required property var modelData
                        required property int index
                        readonly property bool checked: root.view.checked[index] === true
                        objectName: Metal.indexedId(popup.objectName, index)
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: item.modelData.label
                        width: surface.width - 8
                        implicitWidth: itemLabel.implicitWidth + 44
                        height: 28
                        radius: 10
                        color: popup.highlighted === index ? ActivePalette.shade_veil : "transparent"

                        Text {
                            id: itemLabel
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: item.modelData.label
                            font.pointSize: 12.5 * 0.75
                            color: ActivePalette.text_primary
                        }
                        Image {
                            objectName: "check"
                            visible: item.checked
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            sourceSize: Qt.size(14, 14)
                            source: Metal.iconSource("check", ActivePalette.text_primary)
                        }
                        MouseArea {
                            id: itemMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            // The row the pointer comes onto takes the one highlight, which the
                            // keys then walk on from.
                            function follow() {
                                const p = itemMouse.mapToItem(null, itemMouse.mouseX, itemMouse.mouseY)
                                if (p.x === popup.pointer.x && p.y === popup.pointer.y) return
                                popup.pointer = p
                                popup.highlighted = item.index
                            }
                            onEntered: follow()
                            onPositionChanged: follow()
                            onClicked: popup.pick(item.index)
                        }
                    }
                }
            }
        }
    }
}
