import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// The "@", "$" and "/" candidates above the card while a trigger is active.
Rectangle {
    id: root
    objectName: "command-menu"
    property QtObject view
    readonly property var rows: view.menuRows
    visible: rows.length > 0
    height: visible ? Math.min(list.contentHeight, 240) + 8 : 0
    radius: 14
    color: ActivePalette.popover_bg
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        model: root.rows
        currentIndex: root.view.menuSelection
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "command-menu-item"
            width: list.width
            height: 28
            radius: 8
            color: modelData.selected ? Qt.alpha(ActivePalette.text_primary, 0.08) : "transparent"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                Text { text: modelData.label; font.pixelSize: 13; color: ActivePalette.text_primary }
                Text {
                    Layout.fillWidth: true
                    text: modelData.description
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: ActivePalette.text_muted
                }
            }
            TapHandler { onTapped: root.view.acceptMenuRow(index) }
        }
    }
}
