import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal

// A popup menu of entries [{kind, label, disabled, checked}]: items, headings, information lines
// and separators. An item's element id is the menu's id, ":" and its index; a pick closes the
// menu and reports the index.
Popup {
    id: menu
    property var entries: []
    property int minWidth: 200
    signal picked(int index)
    padding: 4
    width: Math.max(minWidth, list.implicitWidth + 8)
    height: list.implicitHeight + 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    background: Rectangle { radius: 14; color: ActivePalette.popover_bg; border.color: ActivePalette.divider }

    Column {
        id: list
        width: menu.availableWidth
        Repeater {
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
                Accessible.onPressAction: if (entry.usable) { menu.close(); menu.picked(entry.index) }
                width: list.width
                implicitWidth: label.implicitWidth + 44
                height: kind === "separator" ? 9 : kind === "heading" ? 26 : 28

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
                    color: entry.usable && area.containsMouse ? ActivePalette.shade_veil : "transparent"
                    Text {
                        id: label
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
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
                        onClicked: { menu.close(); menu.picked(entry.index) }
                    }
                }
            }
        }
    }
}
