import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Pickers

// One model row of the picker.
Rectangle {
    id: root
    property modelRowView row
    property ModelPickerModel picker: null

    objectName: "model-" + row.key
    Accessible.role: Accessible.ListItem
    Accessible.name: row.name
    Accessible.selected: row.current
    Accessible.onPressAction: if (!row.locked) picker.chooseRow(row.key)
    height: Math.max(28, content.implicitHeight + 12)
    radius: 8
    opacity: row.locked ? 0.64 : 1
    color: row.current ? Qt.alpha(ActivePalette.text_primary, 0.08)
                       : (mouse.containsMouse && !row.locked ? ActivePalette.hover_veil : "transparent")

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.row.locked ? Qt.ForbiddenCursor : Qt.PointingHandCursor
        onClicked: if (!root.row.locked) root.picker.chooseRow(root.row.key)
    }

    Row {
        id: content
        x: 8; y: 6
        width: parent.width - 16
        spacing: 6
        Column {
            width: content.width - star.width - (keycap.visible ? keycap.width + 6 : 0) - 6
            Row {
                spacing: 6
                Text {
                    text: root.row.name
                    font.pixelSize: 12; font.weight: 500
                    lineHeight: 16.5; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_primary
                }
                Rectangle {
                    visible: root.row.isNew
                    anchors.verticalCenter: parent.verticalCenter
                    width: newText.implicitWidth + 8; height: 14; radius: 4
                    color: Qt.alpha(ActivePalette.hue_blue, 0.15)
                    Text {
                        id: newText
                        anchors.centerIn: parent
                        text: "NEW"
                        font.pixelSize: 10; font.weight: 700
                        color: ActivePalette.hue_blue
                    }
                }
            }
            Row {
                spacing: 4
                ProviderIcon { anchors.verticalCenter: parent.verticalCenter; size: 12; path: root.row.icon; tint: root.row.iconTint }
                Text {
                    text: root.row.caption
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    color: Qt.alpha(ActivePalette.text_muted, 0.7)
                }
            }
        }
        Keycap {
            id: keycap
            visible: root.row.keycap !== ""
            anchors.verticalCenter: parent.verticalCenter
            label: root.row.keycap
        }
        MetalButton {
            id: star
            objectName: "star-" + root.row.key
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            icon: root.row.starIcon
            tooltip: root.row.starTooltip
            onClicked: root.picker.toggleStar(root.row.key)
        }
    }
}
