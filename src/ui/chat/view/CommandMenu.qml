import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// The "@", "$" and "/" candidates above the card while a trigger is active.
Rectangle {
    id: root
    objectName: "command-menu"
    property QtObject view
    readonly property var rows: view.menuRows
    readonly property string emptyText: view.menuEmptyText
    visible: rows.length > 0 || emptyText.length > 0
    height: !visible ? 0 : rows.length > 0 ? Math.min(list.contentHeight, 240) + 8 : emptyLine.implicitHeight
    radius: 14
    color: ActivePalette.popover_bg
    Text {
        id: emptyLine
        objectName: "command-menu-empty"
        visible: root.rows.length === 0
        width: parent.width
        topPadding: 20
        rightPadding: 14
        bottomPadding: 12
        leftPadding: 14
        wrapMode: Text.Wrap
        text: root.emptyText
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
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
