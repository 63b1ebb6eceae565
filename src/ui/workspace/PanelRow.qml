import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One line of a right-panel card: an icon, a label cut with an ellipsis, then what the caller adds.
Item {
    id: root
    property string icon
    property string label
    property bool muted: false
    property bool clickable: false
    default property alias extra: tail.data
    signal clicked()
    Layout.fillWidth: true
    implicitHeight: 36

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: ActivePalette.hover_veil
        visible: root.clickable && area.containsMouse
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.clickable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Image {
            Layout.preferredWidth: 15
            Layout.preferredHeight: 15
            source: Metal.iconSource(root.icon, ActivePalette.text_secondary)
        }
        Text {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: root.label
            elide: Text.ElideRight
            font.pointSize: 13.5 * 0.75
            font.weight: Font.Medium
            color: root.muted ? ActivePalette.text_muted : ActivePalette.text_primary
        }
        Row { id: tail; spacing: 6 }
    }
}
