import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// The row frame of the small rows: a 24 px icon box, then the caller's children.
RowLayout {
    id: root
    property string icon: ""
    property color iconColor: ActivePalette.text_muted
    default property alias content: rest.data
    spacing: 6
    Item {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 24
        implicitHeight: 24
        Image { anchors.centerIn: parent; sourceSize: Qt.size(16, 16); source: Metal.iconSource(root.icon, root.iconColor) }
    }
    RowLayout {
        id: rest
        Layout.fillWidth: true
        spacing: 6
    }
}
