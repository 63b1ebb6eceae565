import QtQuick
import Quorline.Metal

// A clickable label over a dashed underline: the start screen's project pickers.
Item {
    id: root
    property string label
    property real maxWidth: 100000
    property int pixelSize: 14
    property color textColor: ActivePalette.text_primary
    signal clicked()

    implicitWidth: Math.min(root.maxWidth, text.implicitWidth + 4)
    width: implicitWidth

    Text {
        id: text
        x: 2
        width: root.width - 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        elide: Text.ElideRight
        font.pixelSize: root.pixelSize
        font.weight: Font.Normal
        color: root.textColor
    }
    // The dashed bottom border in the muted colour at 60 %.
    Row {
        anchors.bottom: parent.bottom
        x: 0
        width: root.width
        clip: true
        spacing: 3
        opacity: 0.6
        Repeater {
            model: Math.ceil(root.width / 6)
            Rectangle { width: 3; height: 1; color: ActivePalette.text_muted }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
