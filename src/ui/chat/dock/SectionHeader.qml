import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// The header row of a dock section: icon, title, extra text, count and chevron.
Rectangle {
    id: root
    property string icon: ""
    property string title: ""
    property string extra: ""
    property string count: ""
    property color countColor: ActivePalette.text_muted
    property bool chevron: true
    property bool open: false
    property string tooltip: ""
    // Drawn after the extra text, before the count (the task list's progress bar).
    default property alias trailing: trailingSlot.data
    signal clicked()
    width: parent ? parent.width : implicitWidth
    implicitHeight: 24
    radius: 6
    color: mouse.containsMouse ? ActivePalette.hover_veil : "transparent"
    MouseArea { id: mouse; anchors.fill: parent; hoverEnabled: true; onClicked: root.clicked() }
    RowLayout {
        anchors.fill: parent
        spacing: 4
        Item {
            implicitWidth: 24
            implicitHeight: 24
            Image { anchors.centerIn: parent; visible: root.icon.length > 0; sourceSize: Qt.size(12, 12); source: Metal.iconSource(root.icon, ActivePalette.text_muted) }
        }
        Text { text: root.title; font.pixelSize: 12; color: ActivePalette.text_muted }
        Text {
            Layout.fillWidth: true
            text: root.extra
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.Medium
            color: ActivePalette.text_secondary
        }
        Item {
            id: trailingSlot
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Text { visible: root.count.length > 0; text: root.count; font.pixelSize: 11; color: root.countColor }
        Image {
            visible: root.chevron
            sourceSize: Qt.size(12, 12)
            source: Metal.iconSource(root.open ? "chevron-down" : "chevron-right", ActivePalette.text_muted)
        }
    }
}
