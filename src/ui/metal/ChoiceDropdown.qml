import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal

// A compact button showing the current choice, opening a menu of every choice with a check
// on the current one. `choices` is [{value, label, icon?}]; `triggerLabel` (when set)
// replaces the trigger's text; picking an item reports its value through `activated`.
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
        y: root.height + 4
        padding: 0
        width: Math.max(Metal.dropdownMenuMinWidth(), surface.implicitWidth)
        height: surface.implicitHeight
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Item {}

        PopoverSurface {
            id: surface
            width: popup.width
            Repeater {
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
                    color: itemMouse.containsMouse ? ActivePalette.shade_veil : "transparent"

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
                        onClicked: {
                            popup.close()
                            root.activated(item.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
