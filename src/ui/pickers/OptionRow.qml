import QtQuick
import Quorline.Metal
import Quorline.Assets

// A row of the access and reasoning popovers: icon, label with an optional tag, description.
Rectangle {
    id: root
    property string icon: ""
    property string label: ""
    property string description: ""
    property string tag: ""
    property real descriptionWidth: 0
    property real descriptionOpacity: 1
    property bool selected: false
    property bool disabled: false
    signal clicked()

    implicitWidth: body.implicitWidth + 16
    implicitHeight: body.implicitHeight + 12
    radius: 8
    opacity: disabled ? 0.5 : 1
    color: selected ? Qt.alpha(ActivePalette.text_primary, 0.08)
                    : (mouse.containsMouse && !disabled ? ActivePalette.hover_veil : "transparent")

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: if (!root.disabled) root.clicked()
    }
    Row {
        id: body
        x: 8; y: 6
        spacing: 8
        Icon {
            visible: root.icon.length > 0
            path: root.icon; size: 14
            color: ActivePalette.text_muted
        }
        Column {
            Row {
                spacing: 6
                Text { text: root.label; font.pixelSize: 13; color: ActivePalette.text_primary }
                MonoPill { visible: root.tag.length > 0; caption: root.tag }
            }
            Text {
                visible: root.description.length > 0
                width: root.descriptionWidth > 0 ? Math.min(root.descriptionWidth, implicitWidth) : implicitWidth
                wrapMode: Text.Wrap
                text: root.description
                font.pixelSize: 12
                lineHeight: 16; lineHeightMode: Text.FixedHeight
                color: Qt.alpha(ActivePalette.text_muted, root.descriptionOpacity)
            }
        }
    }
}
