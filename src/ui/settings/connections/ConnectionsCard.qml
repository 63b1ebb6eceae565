import QtQuick
import Quorline.Metal

// A card of the Connections page: its title (with an optional icon, description and header
// button) over the raised card that holds its rows.
Column {
    id: root
    property string title
    property string icon
    property string description
    default property alias rows: body.data
    property alias header: headerSlot.data
    spacing: 10

    Item {
        width: root.width
        height: Math.max(28, headerSlot.height) + (root.description.length > 0 ? descriptionText.height + 3 : 0)
        Row {
            x: 16
            y: (Math.max(28, headerSlot.height) - height) / 2
            spacing: 8
            Image {
                visible: root.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(14, 14)
                source: root.icon.length > 0 ? Metal.iconSource(root.icon, ActivePalette.text_secondary) : ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font.pixelSize: 14
                font.weight: Font.Medium
                color: ActivePalette.text_secondary
            }
        }
        Row {
            id: headerSlot
            anchors.right: parent.right
            anchors.rightMargin: 4
        }
        Text {
            id: descriptionText
            x: 16
            y: Math.max(28, headerSlot.height) + 3
            width: root.width - 32
            visible: root.description.length > 0
            text: root.description
            wrapMode: Text.Wrap
            font.pixelSize: 12
            lineHeight: 18
            lineHeightMode: Text.FixedHeight
            color: ActivePalette.text_muted
        }
    }
    Rectangle {
        width: root.width
        height: body.height
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        Column {
            id: body
            width: parent.width
        }
    }
}
