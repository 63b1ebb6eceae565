import QtQuick
import Quorline.Metal

// An instance's provider icon with its accent as a dot at the top-right corner.
Item {
    id: badge
    property string icon
    property string accent
    property int size: 16
    implicitWidth: size
    implicitHeight: size
    Image {
        anchors.fill: parent
        source: badge.icon.length > 0 ? Metal.iconSource(badge.icon, ActivePalette.text_primary) : ""
        sourceSize: Qt.size(badge.size, badge.size)
    }
    Rectangle {
        visible: badge.accent.length > 0
        x: badge.size - 5
        y: -3
        width: 8
        height: 8
        radius: 4
        color: visible ? badge.accent : "transparent"
        border.width: 1.5
        border.color: ActivePalette.raised_top
    }
}
